// Layout groups, layout elements and the content size fitter: exact rectangles.
#include <gtest/gtest.h>

#include "engine/runner.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_group.h"

namespace vindrel {
namespace {

struct LayoutTest : ::testing::Test {
    GameObject& Make(const char* name, GameObject* parent, Vec2 size) {
        GameObject& o = world.CreateObject(name, parent);
        o.transform().SetSize(size);
        return o;
    }
    GameObject& Sized(const char* name, GameObject& parent, float minHeight, float preferredHeight = -1,
                      float flexibleHeight = -1) {
        GameObject& o = Make(name, &parent, {10, 10});
        auto& e = o.AddComponent<LayoutElement>();
        e.minHeight = minHeight;
        e.preferredHeight = preferredHeight;
        e.flexibleHeight = flexibleHeight;
        return o;
    }
    // The object's rect in its parent's local space.
    static Rect InParent(const GameObject& o) {
        const Rect r = o.transform().rect();
        const Vec3 p = o.transform().localPosition();
        return {r.x + p.x, r.y + p.y, r.width, r.height};
    }
    HeadlessRunner runner;
    World& world = runner.world();
};

TEST_F(LayoutTest, VerticalGroupStacksChildrenBetweenMinimumPreferredAndFlexible) {
    GameObject& group = Make("Group", nullptr, {400, 1000});
    auto& v = group.AddComponent<VerticalLayoutGroup>();
    v.padding = {10, 20, 30, 40};
    v.spacing = 5;
    v.childForceExpandHeight = false;
    GameObject& a = Sized("A", group, 100);
    GameObject& b = Sized("B", group, 150);
    Sized("Hidden", group, 500).SetActive(false);
    Sized("Ignored", group, 500).GetComponent<LayoutElement>()->ignoreLayout = true;
    GameObject& e = Sized("E", group, -1, 200, 1);
    runner.Frame();
    EXPECT_EQ(InParent(a), (Rect{-190, 370, 370, 100}));
    EXPECT_EQ(InParent(b), (Rect{-190, 215, 370, 150}));
    EXPECT_EQ(InParent(e), (Rect{-190, -460, 370, 670}));  // preferred 200 + all the room left

    // Too little room: every child between its minimum and preferred, in proportion.
    group.transform().SetSize({400, 430});  // min 330, preferred 530: halfway
    runner.Frame();
    EXPECT_EQ(InParent(a).height, 100);
    EXPECT_EQ(InParent(e).height, 100);

    // A fitter sizes the group to its preferred height, here about its pivot (the centre).
    group.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    runner.Frame();
    EXPECT_EQ(group.transform().size(), (Vec2{400, 530}));
    EXPECT_EQ(InParent(e), (Rect{-190, -225, 370, 200}));

    // Settled: further frames write nothing, so nothing needs redrawing.
    world.ClearChanged();
    runner.Frame();
    EXPECT_FALSE(world.changed());
}

TEST_F(LayoutTest, HorizontalGroupAlignsChildrenItDoesNotSize) {
    GameObject& group = Make("Row", nullptr, {600, 200});
    auto& h = group.AddComponent<HorizontalLayoutGroup>();
    h.spacing = 10;
    h.childAlignment = TextAnchor::MiddleCenter;
    h.childControlWidth = h.childControlHeight = false;
    h.childForceExpandWidth = h.childForceExpandHeight = false;
    GameObject& a = Make("A", &group, {100, 50});
    GameObject& b = Make("B", &group, {150, 80});
    h.reverseArrangement = false;
    runner.Frame();
    EXPECT_EQ(InParent(a), (Rect{-130, -25, 100, 50}));
    EXPECT_EQ(InParent(b), (Rect{-20, -40, 150, 80}));
    h.reverseArrangement = true;
    runner.Frame();
    EXPECT_EQ(InParent(b), (Rect{-130, -40, 150, 80}));
}

struct GridCase {
    GridLayoutGroup::Constraint constraint;
    GridLayoutGroup::Corner corner;
    TextAnchor alignment;
    int item;
    Rect expected;  // in the content's local space: x -500..500, y -625..0
};

class GridLayoutTest : public LayoutTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridLayoutTest, PlacesCellsInRowsAndFitsTheContentToThem) {
    const GridCase& c = GetParam();
    // A scroll view's content: anchored and pivoted at the top, growing downwards.
    GameObject& content = Make("Content", nullptr, {1000, 0});
    content.transform().SetPivot({0.5f, 1});
    auto& grid = content.AddComponent<GridLayoutGroup>();
    grid.cellSize = {300, 200};
    grid.spacing = {20, 10};
    grid.padding = {10, 0, 5, 0};
    grid.constraint = c.constraint;
    grid.constraintCount = 3;
    grid.startCorner = c.corner;
    grid.childAlignment = c.alignment;
    content.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    std::vector<GameObject*> items;
    for (int i = 0; i < 7; ++i) items.push_back(&Make("Item", &content, {50, 50}));
    runner.Frame();
    EXPECT_EQ(content.transform().size(), (Vec2{1000, 625}));  // 5 + 3 rows of 210 - 10
    EXPECT_EQ(InParent(*items[size_t(c.item)]), c.expected);
}

using C = GridLayoutGroup::Constraint;
using K = GridLayoutGroup::Corner;
INSTANTIATE_TEST_SUITE_P(
    Cases, GridLayoutTest,
    ::testing::Values(
        GridCase{C::FixedColumnCount, K::UpperLeft, TextAnchor::UpperLeft, 0, {-490, -205, 300, 200}},
        GridCase{C::FixedColumnCount, K::UpperLeft, TextAnchor::UpperLeft, 4, {-170, -415, 300, 200}},
        GridCase{C::FixedColumnCount, K::UpperLeft, TextAnchor::UpperLeft, 6, {-490, -625, 300, 200}},
        // Flexible: three 320-wide columns fit; the block of 950 centred in 1000.
        GridCase{C::Flexible, K::UpperLeft, TextAnchor::UpperCenter, 1, {-145, -205, 300, 200}},
        GridCase{C::Flexible, K::UpperRight, TextAnchor::UpperLeft, 0, {150, -205, 300, 200}}));

// A recycling list destroys its first row and moves the content by a row in the same frame: the
// rows after it must take their new places before that frame is drawn, not one frame later.
TEST_F(LayoutTest, AChildWaitingToBeDestroyedIsLaidOutNoMore) {
    GameObject& content = Make("Content", nullptr, {1000, 0});
    content.transform().SetPivot({0.5f, 1});
    auto& v = content.AddComponent<VerticalLayoutGroup>();
    v.childForceExpandHeight = false;
    content.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::MinSize;
    GameObject& first = Sized("First", content, 100);
    GameObject& second = Sized("Second", content, 100);
    GameObject& inFirst = Make("InFirst", &first, {10, 10});
    runner.Frame();
    ASSERT_EQ(InParent(second).y, -200);
    world.Destroy(first);
    EXPECT_TRUE(first.destroyPending());
    EXPECT_TRUE(inFirst.destroyPending()) << "with its parent";
    EXPECT_FALSE(second.destroyPending());
    LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    EXPECT_EQ(InParent(second).y, -100) << "in the first place already, before the frame ends";
    EXPECT_EQ(content.transform().size().y, 100);
    runner.Frame();
    EXPECT_EQ(content.childCount(), 1u);
    EXPECT_EQ(InParent(second).y, -100);
}

TEST_F(LayoutTest, NestedGroupsReportTheirChildrensSizesAndRebuildAtOnce) {
    GameObject& outer = Make("Outer", nullptr, {500, 0});
    auto& v = outer.AddComponent<VerticalLayoutGroup>();
    v.padding = {0, 0, 10, 10};
    v.spacing = 4;
    outer.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::MinSize;
    GameObject& inner = Make("Inner", &outer, {10, 10});
    inner.AddComponent<VerticalLayoutGroup>().spacing = 2;
    Sized("X", inner, 50);
    GameObject& y = Sized("Y", inner, 60);
    Sized("Z", outer, 30);
    LayoutRebuilder::ForceRebuildLayoutImmediate(outer);  // no frame needed
    EXPECT_EQ(outer.transform().size().y, 10 + 112 + 4 + 30 + 10);
    EXPECT_EQ(LayoutUtility::GetMinSize(inner, 1), 112);
    EXPECT_EQ(InParent(inner), (Rect{-250, -(166 / 2.f) + 44, 500, 112}));
    EXPECT_EQ(InParent(y), (Rect{-250, -56, 500, 60}));
}

}  // namespace
}  // namespace vindrel
