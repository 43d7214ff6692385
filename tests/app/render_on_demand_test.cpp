// Render on demand on the real game scene, drawn headless: once nothing moves on the screen,
// no frame is drawn, whatever hidden objects keep animating.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/headless_game.h"
#include "backends/headless/headless_window.h"
#include "engine/log.h"
#include "engine/ui/ui_renderer.h"
#include "game/config/remote_config_data_store.h"
#include "game/stage/automation.h"
#include "game/stage/stage_manager.h"
#include "platform/memory_pref_store.h"
#include "support/paths.h"

namespace vindrel {
namespace {

struct RenderOnDemandTest : ::testing::Test {
    LogCapture log;
    MemoryPrefStore prefs;
    std::unique_ptr<headless::HeadlessWindow> window;
    std::unique_ptr<HeadlessGame> game;
    UiRenderer* ui = nullptr;

    void Start(int clearedLevel) {
        setenv("GALLIUM_DRIVER", "llvmpipe", 1);
        std::string error;
        if (!window) window = headless::HeadlessWindow::Create(WindowConfig{}, nullptr, error);
        ASSERT_TRUE(window) << error;
        prefs.SetInt("ClearedLevel", clearedLevel);
        prefs.SetInt("PendingStageReward", 0);  // the case before solved its day without collecting
        game = std::make_unique<HeadlessGame>(prefs, test::ASSETS, "instant", &window->Device());
        game->LoadScene("GameScene");
        ui = game->world().GetSystem<UiRenderer>();
        ASSERT_TRUE(ui);
    }
    // Frames drawn while `seconds` of game time pass.
    int FramesDrawn(double seconds) {
        int drawn = 0;
        for (int i = 0; i < int(seconds * 60); ++i) {
            game->Frame();
            drawn += ui->RenderedThisFrame();
        }
        return drawn;
    }
    void Solve() {
        const std::vector<Vec2> line = CurrentAnswerLine(game->world());
        game->Stroke(line);
    }
};

// Day 1 has a circling finger guide and day 2 a pulsing pointer at the hint button, so they
// redraw while played; day 3 has nothing moving (the pointer is hidden but keeps playing);
// on day 4 only the bunny moves, an animated layer of the picture that breathes the whole
// time. Its after picture's hop is over with the celebration, and the before picture's
// layers, hidden now, keep playing without marking the screen.
// Solved, all are still once the celebration and the next button's entrance are over (the
// pointer goes with the hint button), but for the promotion clip shown with the next button,
// which draws only its own frames (ten a second); without the clip the solved screen is still.
TEST_F(RenderOnDemandTest, AStillScreenDrawsNoFrame) {
    struct Case {
        int cleared;
        bool movesWhilePlayed;
        bool clip;
    };
    for (const Case& c : {Case{0, true, true}, Case{1, true, true}, Case{2, false, true},
                          Case{2, false, false}, Case{3, true, false}}) {
        SCOPED_TRACE(testing::Message()
                     << "day " << c.cleared + 1 << (c.clip ? " with" : " without") << " the clip");
        game.reset();
        Start(c.cleared);
        RemoteConfigDataStore::Instance(game->world())->IsOurNewAppClipVisible.Value = c.clip;
        FramesDrawn(1);
        if (c.movesWhilePlayed) {
            EXPECT_EQ(FramesDrawn(2), 120);
        } else {
            EXPECT_EQ(FramesDrawn(2), 0);
        }
        Solve();
        EXPECT_GT(FramesDrawn(2), 60);  // the celebration is drawn
        FramesDrawn(3);
        ASSERT_TRUE(game->stage().isSucceeded);
        if (c.clip) {
            EXPECT_NEAR(FramesDrawn(3), 30, 1);
        } else {
            EXPECT_EQ(FramesDrawn(3), 0);
        }
    }
}

// In the background nothing is drawn, though day 1's finger guide keeps circling; back in
// front, every frame is drawn again.
TEST_F(RenderOnDemandTest, NothingIsDrawnInTheBackground) {
    Start(0);
    FramesDrawn(1);
    game->world().PushEvent({PlatformEventType::Pause});
    EXPECT_EQ(FramesDrawn(2), 0);
    game->world().PushEvent({PlatformEventType::Resume});
    EXPECT_EQ(FramesDrawn(1), 60);
}

// Where only a looping element moves, a frame redraws the rectangles around what changed
// alone, and the screen is then exactly what a frame drawn in full shows: the finger guide and
// the face's blink of day 1, the kite, the girl's blink and the hint pointer's pulse of day 2,
// the promotion clip beside a solved day, and a stroke drawn over day 3 (the line growing at
// its tip, the pencil and the dust following the finger).
TEST_F(RenderOnDemandTest, APartialRedrawLeavesTheScreenAsAWholeFrameWould) {
    for (int c : {0, 1, 2, 3}) {
        const int cleared = std::min(c, 2);
        const bool stroke = c == 3;
        SCOPED_TRACE(testing::Message() << "day " << cleared + 1 << (stroke ? ", drawing" : ""));
        game.reset();
        Start(cleared);
        FramesDrawn(1);
        if (c == 2) {
            Solve();
            FramesDrawn(6);
        }
        const Vec2 from = game->ToWindow({-300, 100});
        if (stroke) game->PointerDown(from);
        int partial = 0;
        std::vector<uint8_t> shown, whole;
        for (int i = 0; i < 60; ++i) {
            if (stroke) game->PointerMove(from + Vec2{float(i * 4), 40 * std::sin(float(i) * 0.2f)});
            game->Frame();
            if (!ui->RenderedThisFrame() || ui->RenderedInFull()) continue;
            ++partial;
            ASSERT_TRUE(window->ReadScreen(shown));
            ui->Invalidate();
            ui->Render();
            ASSERT_TRUE(ui->RenderedInFull());
            ASSERT_TRUE(window->ReadScreen(whole));
            ASSERT_EQ(shown.size(), whole.size());
            size_t differ = 0;
            for (size_t p = 0; p < shown.size(); ++p) differ += shown[p] != whole[p];
            ASSERT_EQ(differ, 0u) << "frame " << i;
        }
        EXPECT_GT(partial, c == 2 ? 3 : 20);
    }
}

}  // namespace
}  // namespace vindrel
