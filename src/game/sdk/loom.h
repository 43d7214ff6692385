// Loom: the main-thread queue. Any thread may queue an action; the queue's per-frame step runs
// it on the main thread at the next frame, after the actions queued before it. The SDK's
// callback proxies use it so that no game state is touched off the main thread.
//
// The pending lists are process-wide, each guarded by its own lock, held only to append or to
// take items, never while an action runs. Queueing therefore works from any thread even before
// the component exists; the component that is `Current` drains the lists in its Update. Delayed
// items fall due on scaled game time, as of the queue's last step.
#pragma once
#include <any>
#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/component.h"

namespace vindrel {

class World;

class Loom final : public Component {
  public:
    using Action = std::function<void(const std::any&)>;

    // The queue in service; when none has registered, a new kept object "Loom" with one.
    static Loom* Current(World& world);
    static bool Initialized() { return initialized && _current; }

    // Runs `taction(tparam)` at the next per-frame step (`time` 0) or once `time` seconds of
    // game time have passed. Callable from any thread.
    static void QueueOnMainThread(Action taction, std::any tparam = {}, float time = 0.f);
    static void QueueOnMainThread(std::function<void()> taction);

    // Items waiting, both lists (for tests and the state dump).
    static int PendingCount();
    // Forgets every pending item (the SDK is torn down with its world).
    static void DropPending();

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    struct Item {
        Action action;
        std::any param;
    };
    struct DelayedItem {
        double time;  // due time, seconds of game time
        Action action;
        std::any param;
    };
    static void Run(const Action& action, const std::any& param);

    static inline Ref<Loom> _current;
    static inline bool initialized = false;
    static inline std::mutex actionsLock_;
    static inline std::vector<Item> _actions;
    static inline std::mutex delayedLock_;
    static inline std::vector<DelayedItem> _delayed;
    static inline std::atomic<double> gameTime_{0.0};

    std::vector<Item> _currentActions;
    std::vector<DelayedItem> _currentDelayed;
};

}  // namespace vindrel
