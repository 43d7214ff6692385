// The UI renderer drawing a scene of widgets through the real frame loop, headless.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "support/paths.h"

#include "backends/golden.h"
#include "backends/render_fixture.h"
#include "engine/effects/line_renderer.h"
#include "engine/runner.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_renderer.h"

namespace vindrel::testing {
namespace {

class UiRendererTest : public RenderFixture {
  protected:
    void SetUp() override {
        OpenWindow(270, 480);
        runner.world().SetWindowSize(270, 480);
    }
    GameObject& Child(GameObject& parent, const char* name, Vec2 pos, Vec2 size, float rotation = 0) {
        GameObject& o = runner.world().CreateObject(name, &parent);
        o.transform().SetAnchoredPosition(pos);
        o.transform().SetSize(size);
        o.transform().SetLocalRotation(rotation);
        return o;
    }
    // A design-sized canvas with a plain paper background filling it.
    GameObject& PaperCanvas() {
        GameObject& canvas = runner.world().CreateObject("Canvas");
        canvas.transform().SetSize({1080, 1920});
        GameObject& bg = Child(canvas, "Background", {}, {});
        bg.transform().StretchToParent();
        bg.AddComponent<Image>().SetColor({0.96f, 0.94f, 0.88f, 1});
        return canvas;
    }
    HeadlessRunner runner;
};

TEST_F(UiRendererTest, DrawsWidgetsInHierarchyOrderWithMasksAndSkipsUnchangedFrames) {
    UiRenderer ui(runner.world(), Device(), test::FONT_ATLAS);
    const uint8_t px[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    TextureId quadrants = Device().CreateTexture({2, 2, TextureFilter::Nearest}, px);

    GameObject& canvas = PaperCanvas();

    Image& tilted = Child(canvas, "Tilted", {-250, 550}, {300, 300}, 20).AddComponent<Image>();
    tilted.SetSprite({quadrants, {0, 0, 1, 1}, {2, 2}});
    tilted.SetColor({1, 1, 1, 0.8f});
    RawImage& raw = Child(canvas, "Raw", {250, 550}, {300, 300}).AddComponent<RawImage>();
    raw.SetTexture(quadrants);
    raw.SetUvRect({0.5f, 0, 0.5f, 1});  // the right column only

    Text& day = Child(canvas, "Day", {0, 150}, {900, 220}).AddComponent<Text>();
    day.SetText("第12天");
    day.SetFontSize(150);
    day.SetAlignment(TextAnchor::MiddleCenter);
    day.SetColor({0.2f, 0.2f, 0.2f, 1});

    GameObject& maskObj = Child(canvas, "Mask", {0, -500}, {600, 400}, 15);
    maskObj.AddComponent<Image>().SetColor({0.6f, 0.8f, 1, 1});
    maskObj.AddComponent<RectMask>();
    Child(maskObj, "Band", {0, 0}, {1000, 150}).AddComponent<Image>().SetColor({0.1f, 0.6f, 0.2f, 1});
    GameObject& hidden = Child(maskObj, "Hidden", {}, {100, 100});
    hidden.AddComponent<Image>().SetColor({1, 0, 0, 1});
    hidden.SetActive(false);

    Image& folded = Child(canvas, "Folded", {0, -850}, {400, 150}).AddComponent<Image>();
    folded.SetSprite({quadrants});
    folded.SetMaterialFloat("_Flip", 0.0f);
    folded.material().name = "page_fold";

    runner.Frame();
    ASSERT_TRUE(ui.RenderedThisFrame());
    EXPECT_FALSE(ui.font().IsPlaceholder());
    std::vector<uint8_t> frame = ReadTarget();
    // World (0, -500) is the mask's centre: screen (135, 240 - 125).
    EXPECT_TRUE(Near(At(frame, 270, 135, 115), {26, 153, 51, 255}, 3)) << Describe(At(frame, 270, 135, 115));
    EXPECT_TRUE(Near(At(frame, 270, 15, 115), {245, 240, 224, 255}, 3));  // the band is cut by the mask
    EXPECT_TRUE(MatchesGolden("ui_canvas", 270, 480, frame));

    runner.Frame();
    EXPECT_FALSE(ui.RenderedThisFrame());  // nothing changed
    day.SetText("第13天");
    runner.Frame();
    EXPECT_TRUE(ui.RenderedThisFrame());
    EXPECT_EQ(ui.lastStats().maskOps, 2);
    // A mask with nothing shown under it is not drawn into the stencil at all.
    maskObj.GetChild(0)->SetActive(false);
    runner.Frame();
    EXPECT_EQ(ui.lastStats().maskOps, 0);
}

// A stroke drawn frame by frame on a screen that keeps its pixels, each frame redrawing only
// what it compared as changed: translucent, turning, under a moving sprite that batches after
// it. The screen ends as a whole redraw of the last frame draws it.
TEST_F(UiRendererTest, AStrokeRedrawnInPartsEndsAsAWholeRedrawDrawsIt) {
    UiRenderer ui(runner.world(), Device(), test::FONT_ATLAS);
    ui.SetScreenKept(true);
    GameObject& canvas = PaperCanvas();
    LineRenderer& line = Child(canvas, "Stroke", {}, {}).AddComponent<LineRenderer>();
    line.SetWidth(40, 40);
    line.SetColor({0.2f, 0.3f, 0.8f, 0.6f});
    GameObject& over = Child(canvas, "Over", {}, {20, 600});  // moving: its old place must clear
    over.AddComponent<Image>().SetColor({0.9f, 0.3f, 0.2f, 0.5f});

    std::vector<Vec3> points;
    int partial = 0;
    for (int k = 0; k < 40; ++k) {
        const float t = float(k) * 0.25f;
        points.push_back({-400 + 20 * float(k), 300 * std::sin(t)});
        line.SetPositions(points);
        over.transform().SetAnchoredPosition({-500 + 25 * float(k), 0});
        runner.Frame();
        partial += ui.RenderedThisFrame() && !ui.RenderedInFull();
    }
    EXPECT_GT(partial, 20);
    const std::vector<uint8_t> kept = ReadTarget();
    ui.Invalidate();
    runner.Frame();
    ASSERT_TRUE(ui.RenderedInFull());
    const std::vector<uint8_t> whole = ReadTarget();
    ASSERT_EQ(kept.size(), whole.size());
    size_t differing = 0;
    for (size_t i = 0; i < kept.size(); i += 4) differing += std::memcmp(&kept[i], &whole[i], 4) != 0;
    EXPECT_EQ(differing, 0u);
}

}  // namespace
}  // namespace vindrel::testing
