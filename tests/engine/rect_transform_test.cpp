#include "engine/rect_transform.h"

#include <gtest/gtest.h>

#include "engine/runner.h"

namespace vindrel {
namespace {

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3);
    EXPECT_NEAR(a.y, b.y, 1e-3);
}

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
    t.SetSizeDelta({-40, 200});
    t.SetAnchoredPosition({0, -10});
    EXPECT_EQ(t.size(), (Vec2{1040, 200}));
    ExpectNear(t.position(), {0, 950});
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
    ExpectNear(leaf.transform().position(), {100, 20});
    EXPECT_FLOAT_EQ(leaf.transform().rotation(), 90);
    EXPECT_FLOAT_EQ(leaf.transform().lossyScale().x, 2);
    ExpectNear(book.transform().InverseTransformPoint({100, 20, 0}), {10, 0});
    EXPECT_TRUE(leaf.transform().ContainsWorldPoint({100, 20}));

    leaf.transform().SetPosition({0, 0, 0});
    ExpectNear(leaf.transform().position(), {0, 0});
    leaf.transform().SetRotation(0);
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

    item.SetParent(&b, true);
    ExpectNear(item.transform().position(), before);
    EXPECT_NEAR(item.transform().rotation(), 30, 1e-3);
    EXPECT_NEAR(item.transform().lossyScale().x, 1, 1e-4);

    Vec2 local = item.transform().anchoredPosition();
    item.SetParent(&a, false);
    EXPECT_EQ(item.transform().anchoredPosition(), local);
    EXPECT_FALSE(a.IsChildOf(item));
    a.SetParent(&item);  // a cycle is refused
    EXPECT_EQ(a.parent(), &canvas);
}

TEST(Screen, LetterboxAndConversions) {
    HeadlessRunner runner;
    World& world = runner.world();
    world.SetWindowSize(1080, 1080);  // square window: bars left and right
    EXPECT_NEAR(world.viewport().width, 607.5f, 1e-3);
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

}  // namespace
}  // namespace vindrel
