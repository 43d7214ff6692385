// Pointer dispatch through the real frame loop: targets, order, hover, drags, clicks.
#include "engine/ui/event_system.h"

#include <gtest/gtest.h>

#include "engine/ui/rect_mask.h"
#include "engine/ui/ui_fixture.h"

namespace vindrel::test {
namespace {

struct EventSystemTest : UiFixture {
    void SetUp() override {
        canvas = &MakeCanvas();
        pad = &Element(*canvas, "Pad", {0, 0}, {400, 400});
        pad->AddComponent<Probe>(&log, &data);
    }
    GameObject* canvas = nullptr;
    GameObject* pad = nullptr;
    std::vector<PointerEventData> data;
};

TEST_F(EventSystemTest, PressDragReleaseOrderAndEventData) {
    Down({10, 20});
    runner.Frame();
    Move({30, 20});
    Move({50, 60});
    runner.Frame();  // two moves in one frame: two drags, in order
    Up({50, 60});
    runner.Frame();
    EXPECT_EQ(log, (Log{"Pad.Enter", "Pad.Down", "Pad.BeginDrag", "Pad.Drag", "Pad.Drag", "Pad.Up",
                        "Pad.Click", "Pad.EndDrag"}));
    ASSERT_EQ(data.size(), 8u);
    const PointerEventData& down = data[1];
    EXPECT_EQ(down.position, world.WorldToScreen({10, 20}));
    EXPECT_EQ(down.position, (Vec2{275, 490}));
    EXPECT_TRUE(down.pointerCurrentRaycast.gameObject == Ref<GameObject>(pad));
    EXPECT_EQ(down.pointerCurrentRaycast.worldPosition, (Vec3{10, 20, 0}));
    const PointerEventData& secondDrag = data[4];
    EXPECT_EQ(secondDrag.pointerCurrentRaycast.worldPosition, (Vec3{50, 60, 0}));
    EXPECT_EQ(secondDrag.delta, (Vec2{10, 20}));  // screen pixels: 20 x 40 world units at scale 0.5
    EXPECT_EQ(secondDrag.pressPosition, down.position);
    EXPECT_TRUE(secondDrag.dragging);
    EXPECT_TRUE(secondDrag.pointerPressRaycast.gameObject == Ref<GameObject>(pad));
}

TEST_F(EventSystemTest, DownBubblesToTheNearestHandlerAndDragGoesToThePressTarget) {
    // Plain images above the pad, inside it: the pad handles their presses.
    GameObject& label = Element(*pad, "Label", {0, 0}, {100, 100});
    Element(label, "Icon", {0, 0}, {50, 50});
    Down({0, 0});
    Move({300, 0});  // far outside: drags still go to the pad
    Up({300, 0});
    runner.Frame();
    // The move first leaves the pad (hover), then drags.
    EXPECT_EQ(log, (Log{"Pad.Enter", "Pad.Down", "Pad.Exit", "Pad.BeginDrag", "Pad.Drag", "Pad.Up",
                        "Pad.EndDrag"}));
    EXPECT_EQ(data[1].pointerCurrentRaycast.gameObject->name(), "Icon");
    EXPECT_FALSE(data[4].pointerCurrentRaycast.isValid()) << "nothing under the pointer out there";
}

TEST_F(EventSystemTest, HoverIsHierarchyAware) {
    GameObject& child = Element(*pad, "Child", {100, 0}, {100, 100});
    child.AddComponent<Probe>(&log);
    GameObject& other = Element(*canvas, "Other", {0, 600}, {100, 100});
    other.AddComponent<Probe>(&log);
    for (Vec2 p : {Vec2{-300, 0}, Vec2{-100, 0}, Vec2{100, 0}, Vec2{-100, 0}, Vec2{100, 0}, Vec2{0, 600},
                   Vec2{-300, 0}})
        Move(p);
    runner.Frame();
    EXPECT_EQ(log, (Log{"Pad.Enter", "Child.Enter", "Child.Exit", "Child.Enter", "Child.Exit", "Pad.Exit",
                        "Other.Enter", "Other.Exit"}));
}

TEST_F(EventSystemTest, DragLeavingAndReenteringKeepsItsTarget) {
    Down({0, 0});
    Move({100, 0});
    Move({300, 0});  // out
    Move({250, 0});  // still out, still dragging
    Move({150, 0});  // back in
    Up({150, 0});
    runner.Frame();
    EXPECT_EQ(log, (Log{"Pad.Enter", "Pad.Down", "Pad.BeginDrag", "Pad.Drag", "Pad.Exit", "Pad.Drag",
                        "Pad.Drag", "Pad.Enter", "Pad.Drag", "Pad.Up", "Pad.Click", "Pad.EndDrag"}));
}

TEST_F(EventSystemTest, ReleaseOutsideSendsUpAndEndDragButNoClick) {
    Down({0, 0});
    Move({300, 300});
    Up({300, 300});
    runner.Frame();
    EXPECT_EQ(log, (Log{"Pad.Enter", "Pad.Down", "Pad.Exit", "Pad.BeginDrag", "Pad.Drag", "Pad.Up",
                        "Pad.EndDrag"}));
    log.clear();
    // A release at a new position outside is a hover move first: exit, then up, no drag.
    Down({0, 0});
    Up({300, 300});
    runner.Frame();
    EXPECT_EQ(log, (Log{"Pad.Enter", "Pad.Down", "Pad.Exit", "Pad.Up"}));
}

TEST_F(EventSystemTest, ClickNeedsTheReleaseOverThePressedObject) {
    GameObject& other = Element(*canvas, "Other", {0, 600}, {100, 100});
    other.AddComponent<Probe>(&log);
    Down({0, 0});
    Up({0, 600});
    runner.Frame();
    EXPECT_EQ(log, (Log{"Pad.Enter", "Pad.Down", "Pad.Exit", "Other.Enter", "Pad.Up"}));
    log.clear();
    Tap({0, 600});
    EXPECT_EQ(log, (Log{"Other.Down", "Other.Up", "Other.Click"}));
}

TEST_F(EventSystemTest, MovesWithoutChangeSendNoDragAndHoverMovesNoPress) {
    Move({0, 0});  // a mouse hover (no button): enter only
    runner.world().PushEvent({PlatformEventType::PointerMove, -1, Window({10, 0}).x, Window({10, 0}).y});
    Down({10, 0});
    Move({10, 0});  // same place
    Up({10, 0});
    runner.Frame();
    EXPECT_EQ(log, (Log{"Pad.Enter", "Pad.Down", "Pad.Up", "Pad.Click"}));
}

TEST_F(EventSystemTest, OtherFingersAreIgnoredAndCancelEndsThePress) {
    runner.PointerDown(Window({0, 0}), 1);
    runner.Frame();
    EXPECT_TRUE(log.empty());
    Down({0, 0});
    Move({20, 0});
    runner.PointerMove(Window({-150, 0}), 1);
    runner.PointerUp(Window({-150, 0}), 1);
    runner.Frame();
    EXPECT_EQ(log, (Log{"Pad.Enter", "Pad.Down", "Pad.BeginDrag", "Pad.Drag"}));
    log.clear();
    world.PushEvent({PlatformEventType::PointerCancel, 0});
    runner.Frame();
    EXPECT_EQ(log, (Log{"Pad.Up", "Pad.EndDrag", "Pad.Exit"}));
    EXPECT_FALSE(events.pointerPressed());
}

TEST_F(EventSystemTest, InactiveDisabledAndDestroyedTargetsGetNothing) {
    pad->GetComponent<Probe>()->SetEnabled(false);
    Tap({0, 0});
    EXPECT_TRUE(log.empty());
    pad->GetComponent<Probe>()->SetEnabled(true);
    Down({0, 0});
    runner.Frame();
    world.Destroy(*pad);  // gone mid-press: the release goes nowhere and nothing breaks
    runner.Frame();
    Move({10, 0});
    Up({10, 0});
    runner.Frame();
    // The hover began while the probe was off, so no enter now: hover changes only on moves.
    EXPECT_EQ(log, (Log{"Pad.Down"}));
}

// A tap on a button inside a scroll view: small jitter still clicks; a real drag scrolls and
// takes the press away.
TEST_F(EventSystemTest, APressInsideAnotherDragTargetSurvivesJitterButNotADrag) {
    struct Scroller : Component, IBeginDragHandler, IDragHandler, IEndDragHandler {
        Log* log;
        explicit Scroller(Log* l) : log(l) {}
        void OnBeginDrag(PointerEventData&) override { log->push_back("Scroll.BeginDrag"); }
        void OnDrag(PointerEventData&) override { log->push_back("Scroll.Drag"); }
        void OnEndDrag(PointerEventData&) override { log->push_back("Scroll.EndDrag"); }
    };
    struct Tappable : Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler {
        Log* log;
        explicit Tappable(Log* l) : log(l) {}
        void OnPointerDown(PointerEventData&) override { log->push_back("Item.Down"); }
        void OnPointerUp(PointerEventData&) override { log->push_back("Item.Up"); }
        void OnPointerClick(PointerEventData&) override { log->push_back("Item.Click"); }
    };
    GameObject& list = Element(*canvas, "List", {0, 600}, {400, 300});
    list.AddComponent<Scroller>(&log);
    Element(list, "Item", {0, 0}, {100, 100}).AddComponent<Tappable>(&log);
    Down({0, 600});
    Move({10, 600});  // 10 design pixels: within the slop
    Up({10, 600});
    runner.Frame();
    EXPECT_EQ(log, (Log{"Item.Down", "Scroll.BeginDrag", "Scroll.Drag", "Item.Up", "Item.Click",
                        "Scroll.EndDrag"}));
    log.clear();
    Down({0, 600});
    Move({0, 590});
    Move({0, 560});  // 40: the scroll takes over
    Move({0, 600});  // back over the item: still no click
    Up({0, 600});
    runner.Frame();
    EXPECT_EQ(log, (Log{"Item.Down", "Scroll.BeginDrag", "Scroll.Drag", "Item.Up", "Scroll.Drag",
                        "Scroll.Drag", "Scroll.EndDrag"}));
}

// A drawing surface as the stroke drawer uses the system: each down, drag and up ray-casts at
// the event's position and counts hits on the answer area's layer; drags count only inside.
TEST_F(EventSystemTest, ASurfaceCountsRaycastHitsOnALayerUnderIt) {
    struct Surface : Component,
                     IPointerDownHandler,
                     IPointerUpHandler,
                     IDragHandler,
                     IPointerEnterHandler,
                     IPointerExitHandler {
        int points = 0, correct = 0;
        bool inside = false;
        std::vector<Vec3> at;
        void Count(PointerEventData& d) {
            std::vector<RaycastResult> hits;
            world().GetSystem<EventSystem>()->RaycastAll(d.position, hits);
            const int layer = world().NameToLayer("CorrectArea");
            for (auto& h : hits)
                if (h.gameObject->layer() == layer) {
                    ++correct;
                    break;
                }
        }
        void OnPointerEnter(PointerEventData&) override { inside = true; }
        void OnPointerExit(PointerEventData&) override { inside = false; }
        void OnPointerDown(PointerEventData& d) override {
            ++points;
            at.push_back(d.pointerCurrentRaycast.worldPosition);
            Count(d);
        }
        void OnDrag(PointerEventData& d) override {
            if (!inside) return;
            ++points;
            at.push_back(d.pointerCurrentRaycast.worldPosition);
            Count(d);
        }
        void OnPointerUp(PointerEventData& d) override {
            Count(d);
            if (inside) ++points;
        }
    };
    world.DefineLayer(8, "CorrectArea");
    GameObject& answer = Element(*canvas, "Answer", {0, 600}, {200, 200});
    answer.SetLayer(8);
    answer.GetComponent<Image>()->SetHitPolygons({{{-100, -100}, {100, -100}, {0, 100}}});
    GameObject& surfaceObj = Element(*canvas, "Surface", {0, 0}, {1080, 1920});
    surfaceObj.GetComponent<Image>()->SetColor(Color::Clear());  // invisible, still a target
    Surface& surface = surfaceObj.AddComponent<Surface>();

    Tap({0, 600});  // on the answer area: down and up both count
    EXPECT_EQ(surface.points, 2);
    EXPECT_EQ(surface.correct, 2);
    surface.points = surface.correct = 0;
    Down({0, 600});
    Move({90, 690});   // in the answer's rect, outside its triangle
    Move({600, 600});  // off the surface (and the canvas)
    Move({20, 600});   // back, on the answer area
    Up({20, 600});
    runner.Frame();
    EXPECT_EQ(surface.points, 4);   // down, first drag, drag after re-entry, release
    EXPECT_EQ(surface.correct, 3);  // down, re-entry, release
    EXPECT_EQ(surface.at.back(), (Vec3{20, 600, 0}));
}

}  // namespace
}  // namespace vindrel::test
