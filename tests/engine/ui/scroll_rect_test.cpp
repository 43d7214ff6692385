// ScrollRect: dragging the content within clamped and elastic limits, inertia, the
// normalized position, and a subclass that overrides the drag hooks and calls through.
#include "engine/ui/scroll_rect.h"

#include <gtest/gtest.h>

#include "engine/ui/ui_fixture.h"

namespace vindrel::test {
namespace {

// A recycling list's pattern: it moves the content itself mid-drag and re-anchors the drag.
class Recycler : public ScrollRect {
  public:
    explicit Recycler(Log* log) : log_(log) {}
    void OnBeginDrag(PointerEventData& d) override {
        log_->push_back("BeginDrag");
        dragOffset = {};
        ScrollRect::OnBeginDrag(d);
    }
    void OnDrag(PointerEventData& d) override {
        log_->push_back("Drag");
        if (!(dragOffset == Vec2{})) {
            ScrollRect::OnEndDrag(d);
            OnBeginDrag(d);
        }
        ScrollRect::OnDrag(d);
    }
    void OnEndDrag(PointerEventData& d) override {
        log_->push_back("EndDrag");
        ScrollRect::OnEndDrag(d);
    }
    void Shift(float dy) {
        RectTransform& t = content->transform();
        t.SetAnchoredPosition(t.anchoredPosition() + Vec2{0, dy});
        dragOffset += Vec2{0, dy};
    }
    Vec2 dragOffset;

  private:
    Log* log_;
};

struct ScrollRectTest : UiFixture {
    // A 600x800 view at the origin over a content of `height`, top-aligned.
    template <class T = ScrollRect, class... Args>
    T& Make(float height, Args&&... args) {
        GameObject& canvas = MakeCanvas();
        GameObject& view = Element(canvas, "Scroll", {0, 0}, {600, 800});
        T& s = view.AddComponent<T>(std::forward<Args>(args)...);
        GameObject& c = world.CreateObject("Content", &view);
        c.transform().SetAnchors({0.5f, 1}, {0.5f, 1});
        c.transform().SetPivot({0.5f, 1});
        c.transform().SetSize({600, height});
        s.content = Ref<GameObject>(&c);
        s.horizontal = false;
        s.inertia = false;
        content = &c;
        runner.Frame();
        return s;
    }
    float Y() const { return content->transform().anchoredPosition().y; }
    void Drag(std::initializer_list<Vec2> path) {
        Down(*path.begin());
        for (Vec2 p : path) Move(p);
        runner.Frame();
    }
    GameObject* content = nullptr;
};

TEST_F(ScrollRectTest, ClampedMovementStopsAtTheContentsEdges) {
    ScrollRect& s = Make(2000);
    s.movementType = ScrollRect::MovementType::Clamped;
    EXPECT_EQ(s.verticalNormalizedPosition(), 1);  // at the top
    Drag({{0, 0}, {0, 300}});
    EXPECT_EQ(Y(), 300);
    EXPECT_FLOAT_EQ(s.verticalNormalizedPosition(), 0.75f);
    Move({0, -100});  // back past the top: held at it
    runner.Frame();
    EXPECT_EQ(Y(), 0);
    Move({0, 3000 / 2});  // far up: held at the bottom of the content
    runner.Frame();
    EXPECT_EQ(Y(), 1200);
    Up({0, 1500});
    runner.Frame();
    EXPECT_EQ(Y(), 1200);
    EXPECT_EQ(content->transform().anchoredPosition().x, 0) << "horizontal is off";

    s.SetVerticalNormalizedPosition(0.5f);
    EXPECT_EQ(Y(), 600);
    // Shrinking the content below the view pins it to the top again.
    content->transform().SetSize({600, 300});
    runner.Frame();
    EXPECT_EQ(Y(), 0);
    Drag({{0, 0}, {0, 200}});
    EXPECT_EQ(Y(), 0);
}

TEST_F(ScrollRectTest, ElasticMovementPullsPastTheEdgeWithResistanceAndSpringsBack) {
    ScrollRect& s = Make(2000);
    std::vector<Vec2> values;
    Subscription sub = s.onValueChanged.Subscribe([&](const Vec2& v) { values.push_back(v); });
    Drag({{0, 0}, {0, -200}});  // pulling the top of the content down by 200
    // Rubber band: 200 past the edge shows as (1 - 1 / (1 + 0.55 * 200 / 800)) * 800.
    EXPECT_NEAR(Y(), -96.70f, 0.01f);
    ASSERT_FALSE(values.empty());
    EXPECT_GT(values.back().y, 1) << "past the top reads above 1";
    Up({0, -200});
    runner.Frame();
    EXPECT_LT(Y(), 0);
    EXPECT_GT(Y(), -96.70f);
    runner.RunSeconds(0.5);
    EXPECT_NEAR(Y(), 0, 0.01f);
    EXPECT_FLOAT_EQ(values.back().y, s.verticalNormalizedPosition());
    values.clear();
    runner.RunFrames(3);
    EXPECT_TRUE(values.empty()) << "nothing moves, nothing is reported";
}

TEST_F(ScrollRectTest, InertiaCarriesAReleasedDragAndSlowsDown) {
    ScrollRect& s = Make(20000);
    s.inertia = true;
    s.movementType = ScrollRect::MovementType::Clamped;
    Down({0, -300});
    for (int i = 1; i <= 5; ++i) {
        Move({0, -300 + 40.f * float(i)});
        runner.Frame();
    }
    Up({0, -100});
    runner.Frame();
    const float released = Y();
    EXPECT_GT(s.velocity().y, 100);
    runner.RunSeconds(0.5);
    const float later = Y();
    EXPECT_GT(later, released + 100);
    runner.RunSeconds(5);
    EXPECT_EQ(s.velocity().y, 0);
    Down({0, 0});  // a touch stops any remaining glide
    runner.Frame();
    EXPECT_EQ(s.velocity(), (Vec2{}));
}

TEST_F(ScrollRectTest, ASubclassOverridesTheDragHooksAndCanReanchorMidDrag) {
    Log hooks;
    Recycler& r = Make<Recycler>(2000, &hooks);
    r.movementType = ScrollRect::MovementType::Unrestricted;
    Down({0, 0});
    Move({0, 100});
    runner.Frame();
    EXPECT_EQ(Y(), 100);
    r.Shift(50);  // a row taken off the top moved the content
    Move({0, 120});
    runner.Frame();
    EXPECT_EQ(Y(), 150) << "re-anchored: no jump back";
    Move({0, 140});
    Up({0, 140});
    runner.Frame();
    EXPECT_EQ(Y(), 170);
    // The re-anchoring calls ScrollRect's own end, then the subclass' begin.
    EXPECT_EQ(hooks, (Log{"BeginDrag", "Drag", "Drag", "BeginDrag", "Drag", "EndDrag"}));
}

}  // namespace
}  // namespace vindrel::test
