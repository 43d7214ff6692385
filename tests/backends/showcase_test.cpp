// The Showcase scene rendered headless through the real frame loop: every widget and effect
// on one screen, compared with goldens while a stroke is drawn and while the crackers fly.
#include <gtest/gtest.h>

#include "backends/golden.h"
#include "backends/render_fixture.h"
#include "engine/effects/line_renderer.h"
#include "engine/effects/particle_system.h"
#include "engine/render/texture_library.h"
#include "engine/runner.h"
#include "engine/ui/ui_renderer.h"
#include "scenes/showcase.h"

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

}  // namespace
}  // namespace vindrel::testing
