// The Showcase scene rendered headless through the real frame loop: every widget and effect
// on one screen, compared with goldens while a stroke is drawn and while the crackers fly.
#include <gtest/gtest.h>

#include "backends/golden.h"
#include "backends/render_fixture.h"
#include "engine/effects/line_renderer.h"
#include "engine/effects/particle_system.h"
#include "engine/render/texture_library.h"
#include "engine/runner.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_renderer.h"
#include "game/stage/flip_test.h"
#include "game/stage/painter.h"
#include "scenes/showcase.h"
#include "scenes/showcase_parts.h"

namespace vindrel::testing {
namespace {

constexpr int WIDTH = 360, HEIGHT = 640;

class ShowcaseTest : public RenderFixture {
  protected:
    void SetUp() override {
        OpenWindow(WIDTH, HEIGHT);
        runner.world().SetWindowSize(WIDTH, HEIGHT);
    }
    HeadlessRunner runner;
};

TEST_F(ShowcaseTest, DrawsEveryWidgetAndEffectThroughTheFrameLoop) {
    World& w = runner.world();
    UiRenderer ui(w, Device(), std::string(VINDREL_BINARY_DIR) + "/assets/fonts/ui_font.json");
    ui.clearColor = {255, 255, 255, 255};
    TextureLibrary textures(w, &Device(), std::string(VINDREL_BINARY_DIR) + "/assets");
    RegisterShowcaseScene(w);
    w.LoadSceneNow(SHOWCASE_SCENE);
    ASSERT_EQ(w.activeSceneName(), "Showcase");

    runner.RunFrames(66);  // 1.1 s: the stroke half drawn, dust at its tip
    ASSERT_TRUE(ui.RenderedThisFrame());
    auto* line = w.FindObjectOfType<LineRenderer>();
    ASSERT_TRUE(line);
    EXPECT_GT(line->positionCount(), 40);
    auto* dust = w.FindObject("Canvas/Panel/PictureMask/DustEff")->GetComponent<ParticleSystem>();
    EXPECT_TRUE(dust->isPlaying());
    EXPECT_GT(dust->particleCount(), 5);
    EXPECT_TRUE(MatchesGolden("showcase_drawing", WIDTH, HEIGHT, ReadTarget()));

    runner.RunFrames(84);  // 2.5 s: the stroke done, crackers in the air
    auto* cracker = w.FindObject("Canvas/Effects/CrackerLeft")->GetComponent<ParticleSystem>();
    EXPECT_EQ(cracker->particleCount(), 70);
    EXPECT_FALSE(dust->isPlaying());
    EXPECT_TRUE(MatchesGolden("showcase_celebration", WIDTH, HEIGHT, ReadTarget()));

    for (const LogCapture::Line& l : runner.log().Lines())
        EXPECT_NE(l.level, LogLevel::Error) << l.text;  // every picture and the font were found
}

// A finger on the picture takes the pen over from the script; lifting it celebrates.
TEST(ShowcaseInputTest, DrawingByHandTakesOverTheStroke) {
    HeadlessRunner runner;
    World& w = runner.world();
    TextureLibrary textures(w, nullptr, std::string(VINDREL_BINARY_DIR) + "/assets");
    EventSystem events(w);
    w.AddSystem(&events);
    RegisterShowcaseScene(w);
    w.LoadSceneNow(SHOWCASE_SCENE);
    runner.RunFrames(30);
    auto* line = w.FindObjectOfType<LineRenderer>();
    auto* cracker = w.FindObject("Canvas/Effects/CrackerLeft")->GetComponent<ParticleSystem>();
    ASSERT_TRUE(line && cracker);

    // The picture's centre is world (0, 190): window (270, 385) of the 540x960 window.
    runner.PointerDown({270, 385});
    runner.Frame();
    EXPECT_EQ(line->positionCount(), 1);
    EXPECT_NEAR(line->GetPosition(0).x, 0, 1);
    EXPECT_NEAR(line->GetPosition(0).y, 190, 1);
    for (int i = 1; i <= 20; ++i) {
        runner.PointerMove({270.0f + 5 * float(i), 385});
        runner.RunFrames(5);  // the script would have moved on by now; the finger holds the pen
    }
    EXPECT_EQ(line->positionCount(), 21);
    EXPECT_NEAR(line->GetPosition(20).x, 200, 1);
    EXPECT_FALSE(cracker->isPlaying());
    runner.PointerUp({370, 385});
    runner.Frame();
    EXPECT_TRUE(cracker->isPlaying());
    EXPECT_EQ(line->positionCount(), 21);  // held a moment before the script starts again
}

// The painting pad keeps the scripted flourish and a finger's strokes; the page card turns
// itself over and hides, and a tap on its slot brings it back to turn again.
TEST(ShowcaseInputTest, ThePadKeepsPaintingAndTheSlotTurnsItsPageAgain) {
    HeadlessRunner runner;
    World& w = runner.world();
    TextureLibrary textures(w, nullptr, std::string(VINDREL_BINARY_DIR) + "/assets");
    EventSystem events(w);
    w.AddSystem(&events);
    RegisterShowcaseScene(w);
    w.LoadSceneNow(SHOWCASE_SCENE);
    runner.RunSeconds(3.5);  // the flourish is done, the page has turned and hidden
    auto* painter = w.FindObjectOfType<Painter>();
    ASSERT_TRUE(painter);
    const PixelCanvas& paint = painter->texture;
    auto painted = [&](Vec2 p) { return painter->texture.At(int(p.x), int(p.y)).a != 0; };
    const Vec2 size{float(paint.width), float(paint.height)};
    EXPECT_TRUE(painted(ShowcaseScribble::PathAt(0.1f, size)));

    // The pad's surface (470 x 110) is centred at world (215, -622): window (377.5, 791).
    const Vec2 fingerPixel{235 - 55, 55};  // window x 350 is world 160, 55 left of the centre
    EXPECT_FALSE(painted(fingerPixel + Vec2{10, 0}));
    runner.PointerDown({350, 791});
    runner.Frame();
    for (float x = 352; x <= 400; x += 4) {
        runner.PointerMove({x, 791});
        runner.Frame();
    }
    runner.PointerUp({400, 791});
    runner.Frame();
    EXPECT_TRUE(painted(fingerPixel + Vec2{10, 0}));
    EXPECT_TRUE(painted(ShowcaseScribble::PathAt(0.1f, size)));

    GameObject* page = w.FindObject("Canvas/FlipSlot/FlipPage");
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->activeSelf());
    runner.PointerDown({270 - 150, 791});  // the middle of the slot, between picture and caption
    runner.Frame();
    runner.PointerUp({270 - 150, 791});
    runner.Frame();
    EXPECT_TRUE(page->activeSelf());
    EXPECT_GT(page->GetComponent<Image>()->material().GetFloat(FlipTest::FLIP), 0.9f);
}

}  // namespace
}  // namespace vindrel::testing
