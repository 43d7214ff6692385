// Render on demand on the real game scene, drawn headless: once nothing moves on the screen,
// no frame is drawn, whatever hidden objects keep animating.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/headless_game.h"
#include "backends/headless/headless_window.h"
#include "engine/log.h"
#include "engine/ui/ui_renderer.h"
#include "game/config/remote_config_data_store.h"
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
        std::vector<Vec2> line;
        const LineRenderer& l = *game->stage().CurrentImageSetModel().AnswerLine;
        for (int i = 0; i < l.positionCount(); ++i)
            line.push_back(l.transform().TransformPoint(l.GetPosition(i)).xy());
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

}  // namespace
}  // namespace vindrel
