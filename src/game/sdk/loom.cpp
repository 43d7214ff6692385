#include "game/sdk/loom.h"

#include <exception>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"

namespace vindrel {

Loom* Loom::Current(World& world) {
    if (!Initialized()) {
        GameObject& holder = world.CreateObject("Loom");
        world.DontDestroyOnLoad(holder);
        Loom& loom = holder.AddComponent<Loom>();
        // Awake may wait for an enclosing build scope; the queue is in service at once.
        _current = Ref<Loom>(&loom);
        initialized = true;
    }
    return _current.get();
}

void Loom::QueueOnMainThread(Action taction, std::any tparam, float time) {
    if (time != 0.f) {
        std::lock_guard lock(delayedLock_);
        _delayed.push_back({gameTime_.load() + time, std::move(taction), std::move(tparam)});
    } else {
        std::lock_guard lock(actionsLock_);
        _actions.push_back({std::move(taction), std::move(tparam)});
    }
}

void Loom::QueueOnMainThread(std::function<void()> taction) {
    QueueOnMainThread([taction = std::move(taction)](const std::any&) {
        if (taction) taction();
    });
}

int Loom::PendingCount() {
    size_t n = 0;
    {
        std::lock_guard lock(actionsLock_);
        n += _actions.size();
    }
    std::lock_guard lock(delayedLock_);
    return int(n + _delayed.size());
}

void Loom::DropPending() {
    {
        std::lock_guard lock(actionsLock_);
        _actions.clear();
    }
    std::lock_guard lock(delayedLock_);
    _delayed.clear();
}

void Loom::Awake() {
    _current = Ref<Loom>(this);
    initialized = true;
    gameTime_ = time().time;
}

void Loom::Run(const Action& action, const std::any& param) {
    if (!action) return;
    try {
        action(param);
    } catch (const std::exception& e) {
        // One failing action must not drop the ones queued after it.
        LogError(std::string("Loom: a queued action failed: ") + e.what());
    }
}

void Loom::Update() {
    if (_current.get() != this) return;  // a replaced queue no longer drains the lists
    const double now = time().time;
    gameTime_ = now;

    _currentActions.clear();
    {
        std::lock_guard lock(actionsLock_);
        _currentActions.swap(_actions);
    }
    for (const Item& item : _currentActions) Run(item.action, item.param);
    _currentActions.clear();

    _currentDelayed.clear();
    {
        std::lock_guard lock(delayedLock_);
        auto due = [now](const DelayedItem& d) { return d.time <= now; };
        for (DelayedItem& d : _delayed)
            if (due(d)) _currentDelayed.push_back(std::move(d));
        std::erase_if(_delayed, due);
    }
    for (const DelayedItem& item : _currentDelayed) Run(item.action, item.param);
    _currentDelayed.clear();
}

// Pending items stay: a queue placed in a scene goes with a scene load, and the reports that
// came meanwhile run in the next queue (the scene's new one, or the one the SDK manager makes).
void Loom::OnDestroy() {
    if (_current.get() != this) return;
    _current.Reset();
    initialized = false;
}

}  // namespace vindrel
