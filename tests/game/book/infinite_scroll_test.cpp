// Recycling scroll views: when items are created and destroyed, how the content moves so the
// items on screen stay put, the grid's index range, and drags that go on across a shift.
#include "game/book/infinite_scroll.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/ui/content_size_fitter.h"
#include "engine/ui/ui_fixture.h"

namespace vindrel::test {
namespace {

float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

// A 900x1000 view at the canvas centre; its content hangs from the view's top edge.
struct ScrollFixture : UiFixture {
    GameObject* view = nullptr;
    GameObject* content = nullptr;

    template <class T>
    T& MakeView(Vec2 viewSize, const std::function<void(T&, GameObject&)>& setUp) {
        World::BuildScope build(world);
        GameObject& canvas = MakeCanvas();
        view = &Element(canvas, "Scroll", {0, 0}, viewSize);
        T& scroll = view->AddComponent<T>();
        content = &world.CreateObject("Content", view);
        scroll.content = Ref<GameObject>(content);
        scroll.inertia = false;
        scroll.initOnCreate = true;
        setUp(scroll, *content);
        return scroll;
    }
    Vec2 ContentPosition() const { return content->transform().anchoredPosition(); }
    void MoveContentBy(Vec2 by) {
        content->transform().SetAnchoredPosition(content->transform().anchoredPosition() + by);
    }
    size_t Alive(const InfiniteScroll& scroll) const { return scroll.CurrentItems().size(); }
    // Frames until nothing is created or destroyed for two frames in a row.
    void Settle(const InfiniteScroll& scroll) {
        size_t last = Alive(scroll), quiet = 0;
        for (int i = 0; i < 200 && quiet < 2; ++i) {
            runner.Frame();
            quiet = Alive(scroll) == last ? quiet + 1 : 0;
            last = Alive(scroll);
        }
    }
    static float WorldY(const GameObject& o) { return o.transform().position().y; }
};

// ---------------------------------------------------------------- grid

// Cells of 300x200 with 50 between rows (row height 250) in three columns.
struct GridTest : ScrollFixture {
    InfiniteVerticalGridScroll* grid = nullptr;
    std::vector<int> reported;
    std::map<int, Ref<GameObject>> byIndex;
    Subscription sub;

    void Make(int maxCount = 100, float cellWidth = 300) {
        grid = &MakeView<InfiniteVerticalGridScroll>(
            {900, 1000}, [&](InfiniteVerticalGridScroll& g, GameObject& c) {
                g.horizontal = false;
                g.MaxCount = maxCount;
                c.transform().SetAnchors({0, 1}, {1, 1});
                c.transform().SetPivot({0.5f, 1});
                c.transform().SetSizeDelta({0, 0});
                auto& layout = c.AddComponent<GridLayoutGroup>();
                layout.cellSize = {cellWidth, 200};
                layout.spacing = {0, 50};
                layout.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
                layout.constraintCount = 3;
                c.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
                Element(c, "Cell", {}, {300, 200});
                sub = g.OnCreatedNewItem.Subscribe([this](const InfiniteVerticalGridScroll::NewItem& n) {
                    reported.push_back(n.index);
                    n.item->SetName("Item" + std::to_string(n.index));
                    byIndex[n.index] = Ref<GameObject>(n.item);
                });
            });
    }
    // Indices of the items alive, in child order.
    std::vector<int> Indices() const {
        std::vector<int> out;
        for (GameObject* item : grid->CurrentItems()) out.push_back(std::stoi(item->name().substr(4)));
        return out;
    }
    static std::vector<int> Range(int from, int to) {
        std::vector<int> out;
        for (int i = from; i < to; ++i) out.push_back(i);
        return out;
    }
};

TEST_F(GridTest, FillsTheViewAtCreationThenTheRowsInReachAndReportsEachItem) {
    Make();
    // Init: rows while their heights sum below the view's 1000: four rows of three.
    EXPECT_EQ(reported, Range(0, 12));
    EXPECT_EQ(grid->HorizontalCount(), 3);
    GameObject& cell = *content->Find("Cell");
    EXPECT_FALSE(cell.activeSelf()) << "the template is put away";
    Settle(*grid);
    // Then rows are appended while the content ends less than a view below the view's centre:
    // seven rows (1700 tall) reach 1200 below the top edge.
    EXPECT_EQ(reported, Range(0, 21));
    EXPECT_EQ(Indices(), Range(0, 21));
    EXPECT_EQ(content->transform().sizeDelta().y, 1700);
    EXPECT_EQ(ContentPosition(), (Vec2{0, 0}));
    EXPECT_EQ(grid->StartViewIndex(), 0);
    EXPECT_EQ(grid->EndViewIndex(), 21);
    EXPECT_EQ(content->GetChild(content->childCount() - 1)->name(), "Item20");
    // An item is a clone that carries the template's name until its owner renames it.
    EXPECT_EQ(world.Instantiate(cell, content).name(), "Cell(Clone)");
}

TEST_F(GridTest, ARowScrolledOutAtTheTopGoesAndTheContentMovesDownByOneRowOnce) {
    Make();
    Settle(*grid);
    GameObject& watched = *byIndex.at(4);  // a visible item in the second row
    MoveContentBy({0, 800});               // the first row's centre now 1200 above the view's
    const float watchedY = WorldY(watched);
    int removalFrames = 0;
    for (int frame = 0; frame < 30; ++frame) {
        const Vec2 before = ContentPosition();
        const int startBefore = grid->StartViewIndex();
        std::vector<Ref<GameObject>> firstRow;
        for (int i = 0; i < 3; ++i) firstRow.emplace_back(byIndex[startBefore + i]);
        runner.Frame();
        // As drawn at the end of every frame, the visible item has not moved.
        ASSERT_EQ(WorldY(watched), watchedY) << "frame " << frame;
        if (grid->StartViewIndex() != startBefore) {
            ++removalFrames;
            for (auto& item : firstRow) EXPECT_FALSE(item) << "the whole first row is destroyed";
            EXPECT_EQ(grid->StartViewIndex(), startBefore + 3);
            EXPECT_EQ(ContentPosition().y, before.y - 250) << "down by one row height, once";
        }
    }
    EXPECT_EQ(removalFrames, 1);
    EXPECT_EQ(Indices(), Range(3, grid->EndViewIndex()));
}

TEST_F(GridTest, ARowAddedAtTheTopMovesTheContentUpSoTheVisibleItemsKeepTheirPlace) {
    Make();
    Settle(*grid);
    MoveContentBy({0, 800});
    Settle(*grid);
    ASSERT_EQ(grid->StartViewIndex(), 3);
    GameObject& watched = *byIndex.at(4);
    reported.clear();
    MoveContentBy({0, -600});  // the first row's top edge comes below the view's top edge
    const float watchedY = WorldY(watched);
    runner.Frame();
    EXPECT_EQ(reported, (std::vector<int>{2, 1, 0})) << "made right to left, each the first child";
    EXPECT_EQ(Indices().front(), 0);
    EXPECT_EQ(grid->StartViewIndex(), 0);
    EXPECT_EQ(WorldY(watched), watchedY);
    EXPECT_EQ(ContentPosition().y, 800 - 250 - 600 + 250);
}

TEST_F(GridTest, AtTheListStartNothingIsAddedAboveAndTheContentIsLeftToTheScrollLimits) {
    Make();
    Settle(*grid);
    reported.clear();
    Down({0, 0});
    Move({0, -150});  // pulling the first row down from the top
    runner.Frame();
    EXPECT_LT(ContentPosition().y, 0);
    runner.RunFrames(5);
    EXPECT_EQ(grid->StartViewIndex(), 0);
    EXPECT_TRUE(reported.empty());
    Up({0, -150});
    runner.RunSeconds(1);
    EXPECT_NEAR(ContentPosition().y, 0, 0.01f) << "the elastic limit springs back";
    EXPECT_EQ(Indices().front(), 0);
}

// Back at the list's start at once (a jump, or a content resting a hair below the top edge),
// nothing can be added above, and the rows made on the way down go again.
TEST_F(GridTest, BackAtTheListStartTheRowsFarBelowAreLetGo) {
    Make();
    Settle(*grid);
    const size_t settled = Alive(*grid);
    for (int step = 0; step < 10; ++step) {
        MoveContentBy({0, 240});
        Settle(*grid);
    }
    ASSERT_GT(grid->StartViewIndex(), 0);
    grid->SetVerticalNormalizedPosition(1);
    MoveContentBy({0, -0.01f});
    for (int frame = 0; frame < 60; ++frame) runner.Frame();
    EXPECT_EQ(grid->StartViewIndex(), 0);
    EXPECT_EQ(Alive(*grid), settled);
}

struct EndCase {
    int maxCount;
    size_t lastRow;  // items in the last row
};

class GridEndTest : public GridTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(GridEndTest, NoItemPastMaxCountAndTheLastRowMayBeShort) {
    Make(GetParam().maxCount);
    Settle(*grid);
    for (int step = 0; step < 40; ++step) {  // far past the end: the view keeps the last rows
        MoveContentBy({0, 200});
        Settle(*grid);
    }
    const int n = GetParam().maxCount;
    for (int index : reported) EXPECT_LT(index, n);
    if (n == 0) {
        EXPECT_EQ(Alive(*grid), 0u);
        return;
    }
    std::vector<int> alive = Indices();
    ASSERT_FALSE(alive.empty());
    EXPECT_EQ(alive.back(), n - 1);
    EXPECT_EQ(grid->EndViewIndex(), n);
    EXPECT_EQ(alive.size() % 3 == 0 ? 3u : alive.size() % 3, GetParam().lastRow);
}

INSTANTIATE_TEST_SUITE_P(Cases, GridEndTest,
                         ::testing::Values(EndCase{0, 0}, EndCase{7, 1}, EndCase{50, 2}, EndCase{60, 3}));

TEST_F(GridTest, MaxCountMayChangeWhileRunning) {
    Make(5);
    Settle(*grid);
    EXPECT_EQ(Indices(), Range(0, 5));
    grid->MaxCount = 200;  // more rows may come now that the end is near
    Settle(*grid);
    EXPECT_EQ(Indices(), Range(0, 20)) << "up to three at a time from index 5: seven rows";
    grid->MaxCount = 2;  // only stops further appending: the items made stay
    MoveContentBy({0, 400});
    Settle(*grid);
    EXPECT_EQ(grid->EndViewIndex(), 20);
    EXPECT_EQ(Indices().back(), 19);
}

TEST_F(GridTest, CellsWiderThanTheGridGiveNoColumnsAndNoItems) {
    Make(100, 950);
    Settle(*grid);
    MoveContentBy({0, 300});
    Settle(*grid);
    EXPECT_EQ(grid->HorizontalCount(), 0);
    EXPECT_EQ(Alive(*grid), 0u);
    EXPECT_TRUE(reported.empty());
}

// A drag that goes on while rows come and go at the top follows the finger exactly: every
// move scrolls a visible item by the move's distance, on the frames the content was shifted
// too, and a release afterwards flings at the finger's speed.
TEST_F(GridTest, ADragGoesOnSmoothlyAcrossRowsAddedAndRemovedAtTheTop) {
    Make();
    grid->inertia = true;
    Settle(*grid);
    MoveContentBy({0, 250});
    Settle(*grid);
    auto watchedAt = [&] {
        for (GameObject* item : grid->CurrentItems())
            if (item->transform().position().y < 300 && item->transform().position().y > -300) return item;
        return static_cast<GameObject*>(nullptr);
    };
    for (float dir : {1.f, -1.f}) {
        const int startBefore = grid->StartViewIndex();
        Vec2 finger{0, dir > 0 ? -400.f : 400.f};
        Down(finger);
        runner.Frame();
        for (int i = 0; i < 20; ++i) {
            GameObject* watched = watchedAt();
            ASSERT_NE(watched, nullptr);
            const float before = WorldY(*watched);
            finger.y += dir * 40;
            Move(finger);
            runner.Frame();
            ASSERT_NEAR(WorldY(*watched), before + dir * 40, 0.01f) << "move " << i;
        }
        EXPECT_NE(grid->StartViewIndex(), startBefore) << "rows changed at the top meanwhile";
        Up(finger);
        runner.Frame();
        EXPECT_NEAR(grid->velocity().y, dir * 40 * 60, 200) << "no row height in the fling";
        grid->StopMovement();
        Settle(*grid);
    }
}

// ---------------------------------------------------------------- plain variants

// Two templates, A then B (so B is template 0): 180-long items with 20 between them.
struct PlainCase {
    bool vertical;
};

class PlainScrollTest : public ScrollFixture, public ::testing::WithParamInterface<PlainCase> {
  protected:
    InfiniteScroll* scroll = nullptr;
    Vec2 axis;  // content moves by -axis * d to reveal its start

    void Make() {
        const bool v = GetParam().vertical;
        axis = v ? Vec2{0, 1} : Vec2{-1, 0};
        auto setUp = [&](InfiniteScroll& s, GameObject& c) {
            s.horizontal = !v;
            s.vertical = v;
            s.movementType = ScrollRect::MovementType::Unrestricted;
            c.transform().SetAnchors(v ? Vec2{0, 1} : Vec2{0, 0}, v ? Vec2{1, 1} : Vec2{0, 1});
            c.transform().SetPivot(v ? Vec2{0.5f, 1} : Vec2{0, 0.5f});
            c.transform().SetSizeDelta({0, 0});
            HorizontalOrVerticalLayoutGroup* group = nullptr;
            if (v)
                group = &c.AddComponent<VerticalLayoutGroup>();
            else
                group = &c.AddComponent<HorizontalLayoutGroup>();
            group->spacing = 20;
            group->childForceExpandWidth = group->childForceExpandHeight = false;
            auto& fit = c.AddComponent<ContentSizeFitter>();
            (v ? fit.verticalFit : fit.horizontalFit) = ContentSizeFitter::FitMode::MinSize;
            for (const char* name : {"A", "B"}) {
                auto& e = Element(c, name, {}, {180, 180}).AddComponent<LayoutElement>();
                (v ? e.minHeight : e.minWidth) = 180;
            }
        };
        if (v)
            scroll = &MakeView<InfiniteVerticalScroll>({1000, 1000}, setUp);
        else
            scroll = &MakeView<InfiniteHorizontalScroll>({1000, 1000}, setUp);
    }
    std::string Names() const {
        std::string out;
        for (GameObject* item : scroll->CurrentItems()) out += item->name();
        return out;
    }
    float Along(const GameObject& o) const { return Dot(o.transform().position().xy(), axis); }
};

TEST_P(PlainScrollTest, TemplatesCycleAtTheEndForwardsAndAtTheStartBackwards) {
    Make();
    // Init fills 1000 with five; the end then reaches half a view past the view's far edge.
    Settle(*scroll);
    EXPECT_EQ(Names(), "BABABABA") << "templates 0, 1, 0, 1, ...";
    GameObject& watched = *scroll->CurrentItems()[1];
    const float watchedAt = Along(watched);
    const Vec2 contentBefore = ContentPosition();
    MoveContentBy(axis * -100);  // a gap opens before the first item
    runner.Frame();
    EXPECT_EQ(Names().substr(0, 2), "AB") << "template 1 first";
    EXPECT_EQ(ContentPosition(), contentBefore + axis * -100 + axis * 200) << "moved by the new item's size";
    EXPECT_EQ(Along(watched), watchedAt - 100);
    MoveContentBy(axis * -150);
    runner.Frame();
    EXPECT_EQ(Names().substr(0, 3), "BAB") << "then template 0: 1, 0, 1, 0, ...";
}

TEST_P(PlainScrollTest, ItemsFarOutOfSightGoAndTheContentMovesBackByTheirSize) {
    Make();
    Settle(*scroll);
    Ref<GameObject> first(scroll->CurrentItems()[0]);
    GameObject& watched = *scroll->CurrentItems()[3];
    MoveContentBy(axis * 900);  // the first item's centre is 1310 past the view's centre
    const float watchedAt = Along(watched);
    runner.RunFrames(30);
    EXPECT_EQ(Along(watched), watchedAt) << "on screen nothing moved";
    EXPECT_FALSE(first) << "destroyed";
    for (GameObject* item : scroll->CurrentItems()) {
        const float centre =
            Dot(item->transform().localPosition().xy() + content->transform().localPosition().xy(), axis);
        EXPECT_LE(centre, 1000) << "nothing stays more than a view past the start";
    }
    const size_t alive = Alive(*scroll);
    for (int step = 0; step < 30; ++step) {  // scrolling on without end keeps the count flat
        MoveContentBy(axis * 120);
        runner.RunFrames(4);
        EXPECT_LE(Alive(*scroll), alive + 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Axes, PlainScrollTest, ::testing::Values(PlainCase{true}, PlainCase{false}),
                         [](const auto& axisCase) {
                             return axisCase.param.vertical ? "Vertical" : "Horizontal";
                         });

// Set-up faults are logged and leave an empty view, never a hang or a crash.
TEST_F(ScrollFixture, AViewWithoutTemplatesOrWithItemsOfNoSizeStaysEmptyAndSaysSo) {
    InfiniteVerticalScroll& empty = MakeView<InfiniteVerticalScroll>({500, 500}, [](auto&, GameObject&) {});
    runner.RunFrames(3);
    EXPECT_EQ(Alive(empty), 0u);
    EXPECT_TRUE(runner.log().Contains("InfiniteScroll: Scroll has no item templates under its content"));
    InfiniteVerticalScroll& flat = MakeView<InfiniteVerticalScroll>({500, 500}, [&](auto&, GameObject& c) {
        c.AddComponent<VerticalLayoutGroup>();
        Element(c, "NoSize", {}, {100, 100});  // no layout element: no size along the axis
    });
    runner.RunFrames(3);
    EXPECT_TRUE(
        runner.log().Contains("InfiniteScroll: Scroll has items of no size; the view stays unfilled"));
    EXPECT_EQ(Alive(flat), 1u) << "and no more are made every frame";
}

}  // namespace
}  // namespace vindrel::test
