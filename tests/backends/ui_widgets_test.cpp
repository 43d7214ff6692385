// Widgets drawn through the real frame loop with pointer input: outlines, a pressed button's
// tint, a grid in a masked scroll view after a drag.
#include <gtest/gtest.h>

#include "support/paths.h"

#include "backends/golden.h"
#include "backends/render_fixture.h"
#include "engine/runner.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/outline.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_renderer.h"

namespace vindrel::testing {
namespace {

// Builds a small scene in a headless world, feeds pointer events between frames and compares
// pixels read back from the target with expected colours and a golden image. Box makes the
// image-backed objects, while Window and Pixel turn one world point into pointer coordinates (y
// down) and frame coordinates (y up). The world runs the fixture's event system, so pointer calls
// act on the scene. Order matters: a first frame settles the layout, the drag and its frame
// follow, and then the button is held while the picture is taken.
class UiWidgetsTest : public RenderFixture {
  protected:
    void SetUp() override {
        OpenWindow(270, 480);
        world.SetWindowSize(270, 480);
        world.AddSystem(&events);
    }
    GameObject& Box(GameObject& parent, const char* name, Vec2 pos, Vec2 size, Color color) {
        GameObject& o = world.CreateObject(name, &parent);
        o.transform().SetAnchoredPosition(pos);
        o.transform().SetSize(size);
        o.AddComponent<Image>().SetColor(color);
        return o;
    }
    // Window pixels of a world point at this window's scale (0.25).
    static Vec2 Window(Vec2 w) { return {(w.x + 540) / 4, (960 - w.y) / 4}; }
    // Bottom-up frame pixel of a world point.
    static Rgba8 Pixel(const std::vector<uint8_t>& frame, Vec2 w) {
        return At(frame, 270, int((w.x + 540) / 4), int((w.y + 960) / 4));
    }
    HeadlessRunner runner;
    // Members initialise in declaration order: the runner must exist before this reference is
    // bound, and the event system is built from the reference.
    World& world = runner.world();
    EventSystem events{world};
};

TEST_F(UiWidgetsTest, OutlinesTintsAndAScrolledGrid) {
    UiRenderer ui(world, Device(), test::FONT_ATLAS);
    GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    Box(canvas, "Background", {}, {1080, 1920}, {0.95f, 0.93f, 0.86f, 1});

    GameObject& title = world.CreateObject("Title", &canvas);
    title.transform().SetAnchoredPosition({0, 760});
    title.transform().SetSize({1000, 200});
    Text& label = title.AddComponent<Text>();
    label.SetText("免费解锁");
    label.SetFontSize(150);
    label.SetAlignment(TextAnchor::MiddleCenter);
    label.SetColor({1, 0.85f, 0.3f, 1});
    Outline& rim = title.AddComponent<Outline>();
    rim.SetEffectColor({0.3f, 0.15f, 0.05f, 1});
    rim.SetEffectDistance({8, -8});

    GameObject& square = Box(canvas, "Square", {-250, 400}, {200, 200}, {0.9f, 0.1f, 0.1f, 1});
    square.AddComponent<Outline>().SetEffectColor({0.1f, 0.7f, 0.2f, 1});
    // The square's right edge is at x = -250 + 100 = -150, so the 24-wide rim reaches x = -126.
    // The checks below sample at -138, inside the rim, and at -110, past it.
    square.GetComponent<Outline>()->SetEffectDistance({24, 24});

    GameObject& btnObj = Box(canvas, "Button", {250, 400}, {320, 140}, {1, 1, 1, 1});
    Button& button = btnObj.AddComponent<Button>();
    ColorBlock colors = button.colors();
    // Without a fade the pressed tint is complete in the one frame drawn after the press, so the
    // test can expect an exact colour.
    colors.fadeDuration = 0;
    button.SetColors(colors);
    GameObject& caption = world.CreateObject("Caption", &btnObj);
    caption.transform().StretchToParent();
    Text& plus = caption.AddComponent<Text>();
    plus.SetText("+ 10");
    plus.SetFontSize(90);
    plus.SetAlignment(TextAnchor::MiddleCenter);
    plus.SetColor({0.2f, 0.2f, 0.2f, 1});

    GameObject& view = Box(canvas, "Scroll", {0, -400}, {620, 600}, {0.8f, 0.85f, 0.9f, 1});
    view.AddComponent<RectMask>();
    ScrollRect& scroll = view.AddComponent<ScrollRect>();
    scroll.horizontal = false;
    // With inertia off the content stays where the pointer lets go, so the position after the next
    // frame is exactly the drag distance.
    scroll.inertia = false;
    scroll.movementType = ScrollRect::MovementType::Clamped;
    GameObject& content = world.CreateObject("Content", &view);
    content.transform().SetAnchors({0.5f, 1}, {0.5f, 1});
    // Anchors and pivot both sit at the top centre, so the content hangs from the view's top edge
    // and grows downwards when the fitter sets its height.
    content.transform().SetPivot({0.5f, 1});
    content.transform().SetSize({620, 0});
    auto& grid = content.AddComponent<GridLayoutGroup>();
    grid.cellSize = {180, 180};
    grid.spacing = {20, 20};
    grid.padding = {10, 10, 10, 10};
    grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = 3;
    content.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    // The scroll view moves the object named here, so without this the drag would have nothing to
    // shift.
    scroll.content = Ref<GameObject>(&content);
    for (int i = 0; i < 12; ++i) {
        // Runs from 0 for the first cell to 1 for the twelfth, giving every cell its own colour.
        // The first is (0.2, 0.4, 0.9), which the pixel check expects as (51, 102, 230).
        const float t = float(i) / 11.f;
        Box(content, "Cell", {}, {10, 10}, {0.2f + 0.6f * t, 0.4f, 0.9f - 0.6f * t, 1})
            .GetComponent<Image>()
            ->SetRaycastTarget(false);
    }

    runner.Frame();
    // Top padding 10, four rows of 180 + 20 less the gap after the last row, and bottom padding 10
    // make 800.
    EXPECT_EQ(content.transform().size().y, 10 + 4 * 200 - 20 + 10);
    // Drag the grid up by 150 design pixels (it stops at its end: 800 - 600 = 200).
    runner.PointerDown(Window({0, -500}));
    // In window pixels this is a move from y = 365 to 327.5; 37.5 pixels at scale 0.25 are 150
    // design units.
    runner.PointerMove(Window({0, -350}));
    runner.PointerUp(Window({0, -350}));
    runner.Frame();
    EXPECT_EQ(content.transform().anchoredPosition().y, 150);
    runner.PointerDown(Window({250, 400}));  // hold the button down
    runner.Frame();
    ASSERT_TRUE(ui.RenderedThisFrame());

    const std::vector<uint8_t> frame = ReadTarget();
    EXPECT_TRUE(Near(Pixel(frame, {-250, 400}), {230, 26, 26, 255}, 3))
        << Describe(Pixel(frame, {-250, 400}));
    EXPECT_TRUE(Near(Pixel(frame, {-250 + 100 + 12, 400}), {26, 179, 51, 255}, 3))
        << "outline beside the square: " << Describe(Pixel(frame, {-250 + 112, 400}));
    EXPECT_TRUE(Near(Pixel(frame, {-250 + 100 + 40, 400}), {242, 237, 219, 255}, 3)) << "and no further";
    // The button spans x 90 to 410 and y 330 to 470, so this point lies in its upper left corner,
    // clear of the centred caption.
    EXPECT_TRUE(Near(Pixel(frame, {130, 450}), {200, 200, 200, 255}, 3))
        << "pressed tint: " << Describe(Pixel(frame, {130, 450}));
    // First cell's top-left area, now 150 higher, is cut by the mask's top edge at y = -100.
    EXPECT_TRUE(Near(Pixel(frame, {-200, -90}), {242, 237, 219, 255}, 3))
        << Describe(Pixel(frame, {-200, -90}));
    // Scrolled by 150, the first cell spans y = 40 down to -140. This point and the one at y = -90
    // are both within it, but only this one is below the mask's edge.
    EXPECT_TRUE(Near(Pixel(frame, {-200, -110}), {51, 102, 230, 255}, 3))
        << Describe(Pixel(frame, {-200, -110}));
    EXPECT_TRUE(MatchesGolden("ui_widgets", 270, 480, frame));

    runner.PointerUp(Window({250, 400}));
    runner.Frame();
    // The earlier frame was copied while the button was held, so the released colour has to be
    // read anew, at the same pixel (167, 352).
    EXPECT_TRUE(Near(ScreenAt(int((130 + 540) / 4), int((450 + 960) / 4)), {255, 255, 255, 255}, 3));
}

}  // namespace
}  // namespace vindrel::testing
