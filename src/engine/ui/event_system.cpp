/*
 * Turns pointer input into handler calls on UI objects. DispatchPointers routes events to Down,
 * Move, Up or Cancel, which update the hovered chain and share data_, the event record passed to
 * the handlers. A press starts in Down, which picks the press and drag targets, may pass through
 * Drag, and finishes in EndPress, which sends the closing events and clears the targets. Objects
 * are kept as Ref and looked up again after calls, since a handler may destroy them.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

namespace vindrel {

namespace {

template <class H>
bool HasHandler(const GameObject& o) {
    for (size_t i = 0; i < o.componentCount(); ++i) {
        Component* c = o.GetComponentAt(i);
        if (dynamic_cast<H*>(c) && c->isActiveAndEnabled()) return true;
    }
    return false;
}

// The object itself or its nearest parent with a live H handler.
template <class H>
GameObject* FindHandler(GameObject* o) {
    for (; o; o = o->parent())
        if (HasHandler<H>(*o)) return o;
    return nullptr;
}

// Calls `fn` on every live H handler of the object; a handler may disable or destroy others.
template <class H>
void Send(GameObject* o, PointerEventData& data, void (H::*fn)(PointerEventData&)) {
    if (!o) return;
    // Collected before any call, so a handler that changes the component list does not disturb the
    // index loop.
    std::vector<Ref<Component>> handlers;
    for (size_t i = 0; i < o->componentCount(); ++i)
        if (dynamic_cast<H*>(o->GetComponentAt(i))) handlers.emplace_back(o->GetComponentAt(i));
    for (auto& ref : handlers)
        if (Component* c = ref.get(); c && c->isActiveAndEnabled()) (dynamic_cast<H*>(c)->*fn)(data);
}

template <class H>
void Send(const Ref<GameObject>& o, PointerEventData& data, void (H::*fn)(PointerEventData&)) {
    Send(o.get(), data, fn);
}

}  // namespace

EventSystem::~EventSystem() {
    world_.RemoveSystem(this);
}

void EventSystem::RaycastAll(Vec2 screen, std::vector<RaycastResult>& out) {
    out.clear();
    RaycastGraphics(world_, screen, out);
}

RaycastResult EventSystem::Raycast(Vec2 screen) {
    scratch_.clear();
    RaycastGraphics(world_, screen, scratch_);
    if (!scratch_.empty()) return scratch_.front();
    // A miss still carries the screen point; its empty object makes UpdateHover clear the chain.
    RaycastResult none;
    none.screenPosition = screen;
    return none;
}

void EventSystem::DispatchPointers(const std::vector<PointerInput>& events) {
    using Phase = PointerInput::Phase;
    for (const PointerInput& e : events) {
        if (e.phase == Phase::Cancel) {
            Cancel();
            continue;
        }
        if (e.pointerId > 0) continue;  // second and later fingers
        data_.pointerId = e.pointerId;
        // Negative ids get past the check above but are not primary, so even their Down and Up are
        // handled as moves.
        const bool primary = e.pointerId == 0;
        if (e.phase == Phase::Down && primary)
            Down(e.screen);
        else if (e.phase == Phase::Up && primary)
            Up(e.screen);
        else
            Move(e.screen);
    }
}

// Hover covers the target and all its parents, and only the difference is sent. Moving from C to
// its sibling D under B sends exit to C and enter to D, while B hears nothing.
void EventSystem::UpdateHover(GameObject* target) {
    std::vector<Ref<GameObject>> chain;
    for (GameObject* o = target; o; o = o->parent()) chain.emplace_back(o);
    auto contains = [](const std::vector<Ref<GameObject>>& list, GameObject* o) {
        return std::any_of(list.begin(), list.end(), [o](const Ref<GameObject>& r) { return r.get() == o; });
    };
    if (chain.size() == hovered_.size() && std::equal(chain.begin(), chain.end(), hovered_.begin())) return;
    std::vector<Ref<GameObject>> old = std::move(hovered_);
    hovered_ = chain;
    for (auto& ref : old)
        if (GameObject* o = ref.get(); o && !contains(chain, o))
            Send(o, data_, &IPointerExitHandler::OnPointerExit);
    // Changed between the two loops, so exit handlers still see the previous target.
    data_.pointerEnter = Ref<GameObject>(target);
    for (auto& ref : chain)
        if (GameObject* o = ref.get(); o && !contains(old, o))
            Send(o, data_, &IPointerEnterHandler::OnPointerEnter);
}

void EventSystem::Move(Vec2 screen) {
    data_.delta = screen - data_.position;
    data_.position = screen;
    data_.pointerCurrentRaycast = Raycast(screen);
    UpdateHover(data_.pointerCurrentRaycast.gameObject.get());
    if (pressed_ && (data_.delta.x != 0 || data_.delta.y != 0)) Drag();
}

void EventSystem::Down(Vec2 screen) {
    if (pressed_) EndPress(true);  // a down without an up: the old press ends unclicked
    data_.position = screen;
    data_.delta = {};
    data_.pointerCurrentRaycast = Raycast(screen);
    // Hover goes first so that a touch with no earlier move has entered the button before
    // OnPointerDown works out its tint.
    UpdateHover(data_.pointerCurrentRaycast.gameObject.get());

    GameObject* hit = data_.pointerCurrentRaycast.gameObject.get();
    data_.pressPosition = screen;
    data_.pointerPressRaycast = data_.pointerCurrentRaycast;
    data_.eligibleForClick = true;
    data_.dragging = false;
    data_.rawPointerPress = Ref<GameObject>(hit);
    // Searched separately from the press target: a button inside a draggable list takes the press
    // while the list takes the drag.
    data_.pointerDrag = Ref<GameObject>(FindHandler<IDragHandler>(hit));
    pressed_ = true;
    if (GameObject* press = FindHandler<IPointerDownHandler>(hit)) {
        data_.pointerPress = Ref<GameObject>(press);
        Send(press, data_, &IPointerDownHandler::OnPointerDown);
    } else {
        // An object that handles clicks but not downs can still be clicked.
        data_.pointerPress = Ref<GameObject>(FindHandler<IPointerClickHandler>(hit));
    }
    Send(data_.pointerDrag, data_, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::Drag() {
    GameObject* drag = data_.pointerDrag.get();
    if (!drag) return;
    if (!data_.dragging) {
        // Set before the call, so the begin event goes out once per press, on the first movement.
        data_.dragging = true;
        Send(drag, data_, &IBeginDragHandler::OnBeginDrag);
    }
    // Another object took the gesture: past the slop, the tap is over.
    GameObject* press = data_.pointerPress.get();
    // Dividing by the scale measures the slop in design pixels: 30 viewport pixels at scale 0.5
    // count as 60. An object that is both press and drag target is exempt and keeps its click.
    const float scale = world_.canvasScaleFactor();
    if (press && press != drag && scale > 0 &&
        Vec2::Distance(data_.position, data_.pressPosition) / scale > clickSlop) {
        data_.eligibleForClick = false;
        // Emptied so that EndPress does not send this object a second OnPointerUp.
        data_.pointerPress.Reset();
        Send(press, data_, &IPointerUpHandler::OnPointerUp);
    }
    Send(drag, data_, &IDragHandler::OnDrag);
}

void EventSystem::Up(Vec2 screen) {
    if (!pressed_) {
        Move(screen);
        return;
    }
    data_.delta = screen - data_.position;
    data_.position = screen;
    data_.pointerCurrentRaycast = Raycast(screen);
    // A release outside the pressed object therefore sends its exit before its up.
    UpdateHover(data_.pointerCurrentRaycast.gameObject.get());
    EndPress(false);
}

void EventSystem::EndPress(bool canceled) {
    // Cleared before any handler runs, so a Cancel reached from one would not end the same press
    // twice.
    pressed_ = false;
    Ref<GameObject> press = data_.pointerPress;
    Ref<GameObject> drag = data_.pointerDrag;
    const bool wasDragging = data_.dragging;
    Send(press, data_, &IPointerUpHandler::OnPointerUp);
    // Looked up from the release point: letting go over a button's label finds the button as the
    // nearest click handler, which matches the press. A canceled press sends no click but still
    // gets its up and end-drag, so handlers can reset.
    GameObject* clickTarget = FindHandler<IPointerClickHandler>(data_.pointerCurrentRaycast.gameObject.get());
    if (!canceled && data_.eligibleForClick && press && press.get() == clickTarget)
        Send(press, data_, &IPointerClickHandler::OnPointerClick);
    if (wasDragging) Send(drag, data_, &IEndDragHandler::OnEndDrag);
    data_.dragging = false;
    data_.eligibleForClick = false;
    data_.pointerPress.Reset();
    data_.rawPointerPress.Reset();
    data_.pointerDrag.Reset();
}

void EventSystem::Cancel() {
    if (pressed_) EndPress(true);
    data_.pointerCurrentRaycast = RaycastResult{};
    // An empty target sends exit to everything still hovered.
    UpdateHover(nullptr);
}

}  // namespace vindrel
