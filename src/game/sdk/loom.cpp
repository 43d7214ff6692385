#include "game/sdk/loom.h"

#include <exception>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"

namespace vindrel {

// A World's queue: the component in service and the lists, drained in the Update phase.
struct Loom::State {
    explicit State(World& w) : world(w), pending(std::make_shared<Pending>()) {
        hook = world.AddPhaseHook(FramePhase::Update, [this] {
            if (Loom* loom = _current.get(); loom && initialized && loom->isActiveAndEnabled())
                loom->Step(*pending);
        });
    }
    ~State() { world.RemovePhaseHook(hook); }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    World& world;
    Ref<Loom> _current;
    bool initialized = false;
    std::shared_ptr<Pending> pending;  // shared with the threads that queue
    PhaseHookId hook = 0;
};

void Loom::Pending::QueueOnMainThread(Action taction, std::any tparam, float time) {
    if (time != 0.f) {
        std::lock_guard lock(delayedLock_);
        _delayed.push_back({gameTime_.load() + time, std::move(taction), std::move(tparam)});
    } else {
        std::lock_guard lock(actionsLock_);
        _actions.push_back({std::move(taction), std::move(tparam)});
    }
}

void Loom::Pending::QueueOnMainThread(std::function<void()> taction) {
    QueueOnMainThread([taction = std::move(taction)](const std::any&) {
        if (taction) taction();
    });
}

int Loom::Pending::Count() {
    size_t n = 0;
    {
        std::lock_guard lock(actionsLock_);
        n += _actions.size();
    }
    std::lock_guard lock(delayedLock_);
    return int(n + _delayed.size());
}

Loom* Loom::Current(World& world) {
    State& state = world.context().Get<State>();
    if (!state.initialized || !state._current) {
        GameObject& holder = world.CreateObject("Loom");
        world.DontDestroyOnLoad(holder);
        Loom& loom = holder.AddComponent<Loom>();
        // Awake may wait for an enclosing build scope; the queue is in service at once.
        state._current = Ref<Loom>(&loom);
        state.initialized = true;
    }
    return state._current.get();
}

bool Loom::Initialized(World& world) {
    const State* state = world.context().Find<State>();
    return state && state->initialized && state->_current;
}

std::shared_ptr<Loom::Pending> Loom::Queue(World& world) {
    return world.context().Get<State>().pending;
}

void Loom::QueueOnMainThread(Action taction, std::any tparam, float time) {
    World* world = World::CurrentFor("Loom.QueueOnMainThread");
    if (!world) return;
    Queue(*world)->QueueOnMainThread(std::move(taction), std::move(tparam), time);
}

void Loom::QueueOnMainThread(std::function<void()> taction) {
    World* world = World::CurrentFor("Loom.QueueOnMainThread");
    if (!world) return;
    Queue(*world)->QueueOnMainThread(std::move(taction));
}

int Loom::PendingCount(World& world) {
    return Queue(world)->Count();
}

void Loom::Awake() {
    State& state = world().context().Get<State>();
    state._current = Ref<Loom>(this);
    state.initialized = true;
    state.pending->gameTime_ = time().time;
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

void Loom::Step(Pending& pending) {
    const double now = time().time;
    pending.gameTime_ = now;

    _currentActions.clear();
    {
        std::lock_guard lock(pending.actionsLock_);
        _currentActions.swap(pending._actions);
    }
    for (const Pending::Item& item : _currentActions) Run(item.action, item.param);
    _currentActions.clear();

    _currentDelayed.clear();
    {
        std::lock_guard lock(pending.delayedLock_);
        auto due = [now](const Pending::DelayedItem& d) { return d.time <= now; };
        for (Pending::DelayedItem& d : pending._delayed)
            if (due(d)) _currentDelayed.push_back(std::move(d));
        std::erase_if(pending._delayed, due);
    }
    for (const Pending::DelayedItem& item : _currentDelayed) Run(item.action, item.param);
    _currentDelayed.clear();
}

// Pending items stay: a queue placed in a scene goes with a scene load, and the reports that
// came meanwhile run in the next queue (the scene's new one, or the one the SDK manager makes).
void Loom::OnDestroy() {
    State* state = world().context().Find<State>();
    if (!state || state->_current.get() != this) return;
    state->_current.Reset();
    state->initialized = false;
}

}  // namespace vindrel
