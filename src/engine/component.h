// Component: a piece of behaviour attached to a scene object, called by the engine's life cycle.
//
// Life cycle (see world.h for the frame order): Awake when its object is first active in the
// hierarchy (also if the component is disabled); OnEnable/OnDisable as it becomes live (enabled
// and active in hierarchy) or stops being live; Start once, before its first Update; Update,
// FixedUpdate, LateUpdate while live; OnApplicationPause to live components; OnDestroy when
// destroyed, if it was awoken. Copies made by Instantiate start fresh: no subscriptions,
// routines or pending calls, not yet awoken.
#pragma once
#include <vector>

#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/subscription.h"
#include "engine/time.h"

namespace vindrel {

class GameObject;
class RectTransform;
class World;

class Component : public Object {
  public:
    Component() = default;
    Component(const Component& other);
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    RectTransform& transform() const;
    World& world() const;
    const Time& time() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Calls one of this component's own operations after `seconds` of scaled time, unless
    // the component is destroyed first.
    template <class T>
    void Invoke(void (T::*operation)(), float seconds);
    void CancelInvoke();
    bool IsInvoking() const;

    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // Keeps a subscription until this component is destroyed.
    void AddSubscription(Subscription subscription) { subscriptions_.push_back(std::move(subscription)); }

  protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnDestroy() {}

  private:
    friend class GameObject;
    friend class World;
    uint64_t OwnerKey() const;
    void ScheduleCall(float seconds, std::function<void()> call);

    GameObject* gameObject_ = nullptr;  // the owner, which outlives its components
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableApplied_ = false;  // OnEnable was the last of OnEnable/OnDisable sent
    bool destroying_ = false;
    std::vector<Subscription> subscriptions_;
};

}  // namespace vindrel
