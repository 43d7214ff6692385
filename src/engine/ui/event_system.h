// EventSystem: delivers the primary pointer to UI elements through the UI raycast.
//
// Targets. Every event first ray-casts at its position (RaycastAll: live raycast-target
// Graphics under the point, topmost = drawn last first, inside their masks and hit shapes);
// the topmost hit is the event's pointerCurrentRaycast (empty when nothing is hit). Handlers
// are the live components of an object that implement a handler interface; an event sent to
// an object reaches all of them, in component order.
//
// Order, per pointer event (several per frame are handled one by one, in arrival order):
//   - every event first moves the pointer: exit/enter as the topmost hit changes, hierarchy-
//     aware (objects on both the old and the new chain of parents keep their hover; exits run
//     from the old object upwards, then enters from the new object upwards);
//   - down: OnPointerDown to the nearest object from the hit upwards that has a down handler
//     (or, failing that, a click handler): the press target. The drag target is the nearest
//     object from the hit upwards with a drag handler (normally the press target itself or a
//     scroll view around it); it gets OnInitializePotentialDrag now;
//   - move while pressed: OnBeginDrag on the first move, then OnDrag on every move, to the drag
//     target wherever the pointer is. The drag threshold is 0, so the very first move drags
//     (strokes need every move). Moves that do not change the position send nothing;
//   - up: OnPointerUp to the press target, OnPointerClick to it when the hit's nearest click
//     handler is that object, then OnEndDrag to the drag target if a drag began. A release
//     sends no drag of its own, even when its position differs from the last move.
// With a threshold of 0 a finger's jitter would start a scroll view's drag under every tap,
// so a press whose drag goes to another object stays clickable until the pointer has moved
// more than `clickSlop` design pixels from where it went down; then the press target gets
// OnPointerUp and the press is dropped (no click), as with a scroll that takes over a tap.
//
// Pointers: 0 is the mouse button or the first finger, -1 a mouse moving with no button
// (hover), both the same pointer here. Other fingers are ignored, except that a cancel of any
// pointer ends the primary press (platforms cancel all at once): up without click, end of
// drag, exit of every hovered object. The hover only changes on events: objects moving under
// a resting pointer get no enter or exit. After a release the pointer keeps hovering where it
// was released (mouse semantics); the next down first moves it to its own position.
#pragma once
#include <vector>

#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/world.h"

namespace vindrel {

class Graphic;

struct RaycastResult {
    Ref<GameObject> gameObject;  // empty: nothing was hit
    Vec3 worldPosition;          // the screen point in world units, z = the element's world z
    Vec2 screenPosition;
    int depth = 0;  // draw order of the element; higher is on top
    Ref<Graphic> graphic;
    bool isValid() const { return bool(gameObject); }
};

struct PointerEventData {
    int pointerId = 0;
    Vec2 position;       // screen: viewport pixels, origin bottom-left
    Vec2 pressPosition;  // where the current press went down
    Vec2 delta;          // since the previous event
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    bool dragging = false;
    bool eligibleForClick = false;
    Ref<GameObject> pointerEnter;     // the object the pointer is over (topmost hit)
    Ref<GameObject> pointerPress;     // the press target
    Ref<GameObject> rawPointerPress;  // the object hit at the press
    Ref<GameObject> pointerDrag;      // the drag target
};

class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerEnterHandler {
  public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class IPointerExitHandler {
  public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& data) = 0;
};
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IInitializePotentialDragHandler {
  public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

// Every live raycast-target Graphic under the screen point, topmost first. Points outside
// the viewport hit nothing.
void RaycastGraphics(World& world, Vec2 screen, std::vector<RaycastResult>& out);

class EventSystem final : public EngineSystem {
  public:
    // Add it to the world once (world.AddSystem); it removes itself when destroyed.
    explicit EventSystem(World& world) : world_(world) {}
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    void DispatchPointers(const std::vector<PointerInput>& events) override;
    // Clears `out`, then fills it as RaycastGraphics does.
    void RaycastAll(Vec2 screen, std::vector<RaycastResult>& out);

    // The primary pointer's state after the last event.
    const PointerEventData& pointer() const { return data_; }
    bool pointerPressed() const { return pressed_; }
    // The pointer is over a raycast target.
    bool IsPointerOverGameObject() const { return bool(data_.pointerEnter); }

    static constexpr float DRAG_THRESHOLD = 0;  // screen pixels of movement before a drag
    float clickSlop = 20;                       // design pixels; see the header comment

  private:
    void Move(Vec2 screen);
    void Down(Vec2 screen);
    void Up(Vec2 screen);
    void Cancel();
    void Drag();
    void EndPress(bool canceled);
    RaycastResult Raycast(Vec2 screen);
    void UpdateHover(GameObject* target);

    World& world_;
    PointerEventData data_;
    bool pressed_ = false;
    std::vector<Ref<GameObject>> hovered_;  // the hovered object, then its parents
    std::vector<RaycastResult> scratch_;
};

}  // namespace vindrel
