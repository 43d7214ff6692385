/*
 * Checks layout and coordinate conversion from both ends. The fixture tests build small trees
 * under a canvas of the reference size and compare anchors, pivots, rotation, scale and
 * reparenting with positions worked out by hand. The screen tests resize the window and follow
 * points between window, screen and world, where the world origin is the canvas centre and y
 * points up. Both rely on the reference size of 1080 by 1920, which the expected numbers have
 * built in.
 */
#include "engine/rect_transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/runner.h"
#include "platform/render_device.h"

namespace vindrel {
namespace {

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3);
    EXPECT_NEAR(a.y, b.y, 1e-3);
}

// The canvas has no parent to take a size from, so its size delta is its whole size. Children
// measure their anchors against it, so it must be set before any of them is checked.
struct RectTest : ::testing::Test {
    HeadlessRunner runner;
    World& world = runner.world();
    GameObject& canvas = world.CreateObject("Canvas");
    void SetUp() override { canvas.transform().SetSizeDelta({REFERENCE_WIDTH, REFERENCE_HEIGHT}); }
};

TEST_F(RectTest, AnchorsPivotAndSize) {
    GameObject& bar = world.CreateObject("Bar", &canvas);
    RectTransform& t = bar.transform();
    // Top strip: stretched across, 200 high, pivot at its top edge.
    t.SetAnchors({0, 1}, {1, 1});
    t.SetPivot({0.5f, 1});
    // The size delta is added to the anchored span: 1080 - 40 = 1040 across, and 0 + 200 high
    // because both anchors share the top edge. With the pivot on its top edge, the bar sits at 960
    // - 10 = 950.
    t.SetSizeDelta({-40, 200});
    t.SetAnchoredPosition({0, -10});
    EXPECT_EQ(t.size(), (Vec2{1040, 200}));
    ExpectNear(t.position(), {0, 950});
    // The local rectangle is measured from the pivot, so with the pivot at the top middle it runs
    // from -520 to 520 and from -200 up to 0. Corner 0 is the bottom left and corner 2 the top
    // right.
    EXPECT_EQ(t.rect(), (Rect{-520, -200, 1040, 200}));
    auto corners = t.GetWorldCorners();
    ExpectNear(corners[0], {-520, 750});
    ExpectNear(corners[2], {520, 950});

    GameObject& stretch = world.CreateObject("Fill", &bar);
    stretch.transform().StretchToParent();
    EXPECT_EQ(stretch.transform().size(), (Vec2{1040, 200}));
}

TEST_F(RectTest, WorldPlacementThroughRotationAndScale) {
    GameObject& book = world.CreateObject("Book", &canvas);
    book.transform().SetAnchoredPosition({100, 0});
    book.transform().SetLocalRotation(90);
    book.transform().SetLocalScale({2, 2, 1});
    GameObject& leaf = world.CreateObject("Leaf", &book);
    leaf.transform().SetAnchoredPosition({10, 0});
    // The leaf's offset (10, 0) is doubled to (20, 0), turned by 90 degrees to (0, 20) and added
    // to the book's (100, 0).
    ExpectNear(leaf.transform().position(), {100, 20});
    EXPECT_FLOAT_EQ(leaf.transform().rotation(), 90);
    EXPECT_FLOAT_EQ(leaf.transform().lossyScale().x, 2);
    ExpectNear(book.transform().InverseTransformPoint({100, 20, 0}), {10, 0});
    EXPECT_TRUE(leaf.transform().ContainsWorldPoint({100, 20}));

    leaf.transform().SetPosition({0, 0, 0});
    ExpectNear(leaf.transform().position(), {0, 0});
    leaf.transform().SetRotation(0);
    // World rotation 0 under a parent turned by 90 needs a local rotation of -90.
    EXPECT_NEAR(leaf.transform().localRotation(), -90, 1e-4);
}

TEST_F(RectTest, ReparentingKeepsOrDropsWorldPlacement) {
    GameObject& a = world.CreateObject("A", &canvas);
    a.transform().SetAnchoredPosition({300, 300});
    a.transform().SetLocalRotation(30);
    GameObject& b = world.CreateObject("B", &canvas);
    b.transform().SetAnchoredPosition({-200, 100});
    b.transform().SetLocalScale({0.5f, 0.5f, 1});
    GameObject& item = world.CreateObject("Item", &a);
    item.transform().SetAnchoredPosition({50, 0});
    Vec3 before = item.transform().position();

    // Keeping the world placement means rewriting the local values: under a parent scaled by 0.5,
    // the item needs a local scale of 2 to still measure 1 in the world.
    item.SetParent(&b, true);
    ExpectNear(item.transform().position(), before);
    EXPECT_NEAR(item.transform().rotation(), 30, 1e-3);
    EXPECT_NEAR(item.transform().lossyScale().x, 1, 1e-4);

    Vec2 local = item.transform().anchoredPosition();
    // Without keeping the world placement, the local numbers stay and the item moves with its new
    // parent's frame.
    item.SetParent(&a, false);
    EXPECT_EQ(item.transform().anchoredPosition(), local);
    EXPECT_FALSE(a.IsChildOf(item));
    // The item is now a child of a, so this would make a its own ancestor; a must stay under the
    // canvas.
    a.SetParent(&item);  // a cycle is refused
    EXPECT_EQ(a.parent(), &canvas);
}

TEST(Screen, LetterboxAndConversions) {
    HeadlessRunner runner;
    World& world = runner.world();
    world.SetWindowSize(1080, 1080);                         // square window: bars left and right
    // The scale is 1080 / 1920 = 0.5625, so the canvas is 607.5 pixels wide. That becomes 608,
    // leaving (1080 - 608) / 2 = 236 on the left. The rounding is why the checks below allow half
    // a pixel or one world unit.
    EXPECT_EQ(world.viewport(), (Rect{236, 0, 608, 1080}));  // whole pixels, as drawn
    EXPECT_NEAR(world.canvasScaleFactor(), 0.5625f, 1e-5);
    Vec2 centre = world.WindowToScreen({540, 540});
    EXPECT_NEAR(centre.x, 303.75f, 0.5f);
    Vec2 w = world.ScreenToWorld(world.WindowToScreen({world.viewport().x, 0}));  // top-left corner
    EXPECT_NEAR(w.x, -540, 1);
    EXPECT_NEAR(w.y, 960, 1);
    Vec2 back = world.WorldToScreen(world.ScreenToWorld({10, 20}));
    EXPECT_NEAR(back.x, 10, 1e-3);
    EXPECT_NEAR(back.y, 20, 1e-3);
}

// The viewport the World maps input through is the rectangle the renderer draws into, and the
// conversions between window, screen and world agree with it on every window shape.
TEST(Screen, ViewportIsTheDrawnLetterboxOnEveryWindowShape) {
    HeadlessRunner runner;
    World& world = runner.world();
    for (IntSize window : {IntSize{540, 960}, IntSize{1080, 960}, IntSize{541, 1500}, IntSize{1001, 1001},
                           IntSize{3, 2000}, IntSize{0, -4}}) {
        SCOPED_TRACE(std::to_string(window.width) + "x" + std::to_string(window.height));
        world.SetWindowSize(window.width, window.height);
        const Rect vp = world.viewport();
        // A window side of zero or less counts as one pixel, so {0, -4} is treated as 1 by 1 and
        // the viewport is never empty.
        const IntRect drawn = LetterboxViewport({std::max(window.width, 1), std::max(window.height, 1)},
                                                REFERENCE_WIDTH, REFERENCE_HEIGHT);
        EXPECT_EQ(vp, (Rect{float(drawn.x), float(drawn.y), float(drawn.width), float(drawn.height)}));
        ASSERT_FALSE(drawn.Empty());
        // The canvas fits inside and fills one side to within a pixel.
        const float s = world.canvasScaleFactor();
        EXPECT_LE(REFERENCE_WIDTH * s, vp.width + 1e-3f);
        EXPECT_LE(REFERENCE_HEIGHT * s, vp.height + 1e-3f);
        EXPECT_TRUE(vp.width - REFERENCE_WIDTH * s < 1.f || vp.height - REFERENCE_HEIGHT * s < 1.f);
        // The canvas's top-left corner is the viewport's top-left corner in the window.
        Vec2 corner = world.WorldToWindow({-REFERENCE_WIDTH / 2, REFERENCE_HEIGHT / 2});
        // Pixels left over from rounding are split evenly, so the canvas is centred in the
        // viewport.
        EXPECT_NEAR(corner.x, vp.x + (vp.width - REFERENCE_WIDTH * s) / 2, 1e-2f);
        EXPECT_NEAR(corner.y, vp.y + (vp.height - REFERENCE_HEIGHT * s) / 2, 1e-2f);
        for (Vec2 p : {Vec2{0, 0}, Vec2{vp.x + 1, vp.y + 2}, Vec2{17.5f, 33.25f}}) {
            Vec2 back = world.ScreenToWindow(world.WindowToScreen(p));
            EXPECT_NEAR(back.x, p.x, 1e-3f);
            EXPECT_NEAR(back.y, p.y, 1e-3f);
        }
        Affine2D m = world.WorldToScreenMatrix();
        // The matrix and the direct call are two routes to the same conversion and must agree.
        Vec2 viaMatrix = m.Apply({100, -250}), viaCall = world.WorldToScreen({100, -250});
        EXPECT_NEAR(viaMatrix.x, viaCall.x, 1e-3f);
        EXPECT_NEAR(viaMatrix.y, viaCall.y, 1e-3f);
    }
}

}  // namespace
}  // namespace vindrel
