// RaycastAll: every raycast target under a point, topmost first, clipped by masks and hit shapes.
#include <gtest/gtest.h>

#include "engine/ui/rect_mask.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_fixture.h"

namespace vindrel::test {
namespace {

using Names = std::vector<std::string>;

struct RaycastTest : UiFixture {
    void SetUp() override { canvas = &MakeCanvas(); }
    GameObject* canvas = nullptr;
};

TEST_F(RaycastTest, OverlapsComeTopmostFirstWithTheirObjectsAndDepths) {
    GameObject& a = Element(*canvas, "A", {0, 0}, {400, 400});
    Element(a, "B", {50, 0}, {200, 200});
    GameObject& c = Element(*canvas, "C", {100, 0}, {200, 200});
    c.transform().SetLocalPosition({100, 0, 7});
    world.DefineLayer(8, "CorrectArea");
    c.SetLayer(world.NameToLayer("CorrectArea"));
    EXPECT_EQ(HitsAt({100, 0}), (Names{"C", "B", "A"}));
    EXPECT_EQ(HitsAt({-150, 0}), (Names{"A"}));
    EXPECT_TRUE(HitsAt({450, 0}).empty());

    std::vector<RaycastResult> hits;
    events.RaycastAll(world.WorldToScreen({100, 10}), hits);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_GT(hits[0].depth, hits[1].depth);
    EXPECT_GT(hits[1].depth, hits[2].depth);
    EXPECT_EQ(hits[0].worldPosition, (Vec3{100, 10, 7}));  // z of the element hit
    EXPECT_EQ(hits[0].screenPosition, world.WorldToScreen({100, 10}));
    EXPECT_EQ(hits[0].gameObject->layer(), 8);
    EXPECT_TRUE(hits[0].graphic == Ref<Graphic>(c.GetComponent<Image>()));
}

TEST_F(RaycastTest, OnlyLiveRaycastTargetsCount) {
    Element(*canvas, "Plain", {0, 0}, {400, 400});
    Element(*canvas, "NoTarget", {0, 0}, {400, 400}).GetComponent<Image>()->SetRaycastTarget(false);
    Element(*canvas, "Hidden", {0, 0}, {400, 400}).SetActive(false);
    Element(*canvas, "Off", {0, 0}, {400, 400}).GetComponent<Image>()->SetEnabled(false);
    GameObject& parentOff = Element(*canvas, "ParentOff", {0, 0}, {400, 400});
    Element(parentOff, "UnderHidden", {0, 0}, {400, 400});
    parentOff.SetActive(false);
    GameObject& label = world.CreateObject("Label", canvas);
    label.transform().SetSize({400, 400});
    label.AddComponent<Text>().SetText("x");  // labels are not raycast targets by default
    EXPECT_EQ(HitsAt({0, 0}), (Names{"Plain"}));
}

TEST_F(RaycastTest, MasksClipTheirChildrenButNotThemselves) {
    GameObject& mask = Element(*canvas, "Mask", {0, -500}, {200, 200});
    mask.AddComponent<RectMask>().showMaskGraphic = false;
    Element(mask, "Band", {0, 0}, {1000, 50});
    GameObject& inner = Element(mask, "Inner", {0, 0}, {150, 150});
    inner.AddComponent<RectMask>();
    Element(inner, "Deep", {0, 0}, {1000, 20});
    EXPECT_EQ(HitsAt({0, -500}), (Names{"Deep", "Inner", "Band", "Mask"}));
    EXPECT_EQ(HitsAt({90, -500}), (Names{"Band", "Mask"}));  // outside the inner mask
    EXPECT_TRUE(HitsAt({300, -500}).empty());                // band sticks out of the mask
    mask.transform().SetLocalRotation(45);
    // (0, 135) from the centre is outside the upright square but inside the diamond.
    EXPECT_EQ(HitsAt({0, -500 + 135}), (Names{"Mask"}));
    mask.transform().SetLocalRotation(0);
    mask.GetComponent<RectMask>()->SetEnabled(false);
    EXPECT_EQ(HitsAt({300, -500}), (Names{"Band"}));
}

TEST_F(RaycastTest, HitPolygonsReplaceTheRectangle) {
    GameObject& area = Element(*canvas, "Area", {100, 100}, {400, 400});
    Image& image = *area.GetComponent<Image>();
    // A triangle and, apart from it, a square that reaches past the rect; local coordinates.
    image.SetHitPolygons(
        {{{-200, -200}, {200, -200}, {-200, 200}}, {{150, 150}, {300, 150}, {300, 300}, {150, 300}}});
    EXPECT_EQ(HitsAt({100 - 150, 100 - 150}), (Names{"Area"}));  // in the triangle
    EXPECT_TRUE(HitsAt({100 + 100, 100 + 100}).empty());         // in the rect, out of both shapes
    EXPECT_EQ(HitsAt({100 + 250, 100 + 250}), (Names{"Area"}));  // in the square, past the rect
    area.transform().SetLocalScale({2, 2, 1});                   // shapes follow the transform
    EXPECT_EQ(HitsAt({100 - 350, 100 - 350}), (Names{"Area"}));
    area.transform().SetLocalScale({1, 1, 1});

    // Even-odd: a self-overlapping outline (a square traced twice, a bow tie) has its overlap out.
    LogCapture capture;
    image.SetHitPolygons({{{-100, -100}, {100, 100}, {100, -100}, {-100, 100}}, {{0, 0}, {1, 1}}});
    EXPECT_TRUE(
        capture.Contains("SetHitPolygons: 'Area' got 1 polygon(s) of fewer than 3 points; they are ignored"));
    EXPECT_EQ(HitsAt({100 + 60, 100 + 10}), (Names{"Area"}));  // right wing of the bow tie
    EXPECT_TRUE(HitsAt({100, 100 + 60}).empty());              // above the crossing
    image.SetHitPolygons({{{0, 0}}});                          // nothing usable: nothing hits
    EXPECT_TRUE(HitsAt({100, 100}).empty());
    image.SetHitPolygons({});
    EXPECT_EQ(HitsAt({100 + 100, 100 + 100}), (Names{"Area"}));
}

// Around the design's viewport the window shows more of the world, and what is drawn there
// takes taps too; beyond the window nothing is hit.
TEST_F(RaycastTest, PointsOutsideTheWindowOrOnAFlatElementHitNothing) {
    Element(*canvas, "Wide", {0, 0}, {4000, 100});
    runner.world().SetWindowSize(1080, 960);  // wide window: the viewport is 540 wide, in the middle
    std::vector<RaycastResult> hits;
    const float middle = world.screenSize().y / 2;
    events.RaycastAll({-5, middle}, hits);  // left of the viewport, inside the window
    EXPECT_EQ(hits.size(), 1u);
    events.RaycastAll({-275, middle}, hits);  // left of the window
    EXPECT_TRUE(hits.empty());
    events.RaycastAll({5, middle}, hits);
    EXPECT_EQ(hits.size(), 1u);
    canvas->transform().SetLocalScale({0, 1, 1});
    events.RaycastAll(world.WorldToScreen({0, 0}), hits);
    EXPECT_TRUE(hits.empty());
}

}  // namespace
}  // namespace vindrel::test
