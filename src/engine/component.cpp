/*
 * Passes a component's requests on to its game object and world. Timers and routines are filed
 * under a key made from the component's slot id, so cancelling by owner reaches them without the
 * component keeping a list. Most calls go through gameObject_, which is null until the component
 * is attached, so they can't be used in a constructor.
 */
#include "engine/component.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"

namespace vindrel {

// Only the enabled flag is copied; the other members take their defaults, so a copy has no owner
// yet.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

RectTransform& Component::transform() const {
    return gameObject_->transform();
}
World& Component::world() const {
    return gameObject_->world();
}
const Time& Component::time() const {
    return gameObject_->world().time();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    gameObject_->MarkChanged();
    world().SyncComponent(*this, gameObject_->activeInHierarchy());
}

bool Component::isActiveAndEnabled() const {
    // A component being destroyed no longer counts as active, even if it is still enabled.
    return enabled_ && !destroying_ && gameObject_->activeInHierarchy();
}

uint64_t Component::OwnerKey() const {
    return detail::KeyOf(slotId());
}

void Component::ScheduleCall(float seconds, std::function<void()> call) {
    World& w = world();
    w.timers().Schedule(w.time().time, seconds, std::move(call), false, OwnerKey());
}

void Component::CancelInvoke() {
    world().timers().CancelOwnedBy(OwnerKey());
}

bool Component::IsInvoking() const {
    return world().timers().HasOwnedBy(OwnerKey());
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    // Only the object's state matters here: a disabled component on an active object can still
    // start routines.
    if (!gameObject_->activeInHierarchy()) {
        LogWarning("StartCoroutine: '" + gameObject_->name() +
                   "' is inactive, so the routine does not start");
        return {};
    }
    return world().routines().Start(OwnerKey(), std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) {
    world().routines().Stop(handle);
}

void Component::StopAllCoroutines() {
    world().routines().StopAllOwnedBy(OwnerKey());
}

void Subscription::AddTo(Component& owner) {
    owner.AddSubscription(std::move(*this));
}
void Subscription::AddTo(GameObject& owner) {
    owner.AddSubscription(std::move(*this));
}

}  // namespace vindrel
