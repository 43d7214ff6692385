// Loom: the main-thread queue. Any thread may queue an action; it runs on the main thread at
// the queue's next per-frame step, after the actions queued before it. The SDK's callback
// proxies use it so that no game state is touched off the main thread.
//
// Each World has its own pending lists (Loom::Queue), each guarded by its own lock, held only
// to append or to take items, never while an action runs. They belong to the World, not to a
// scene: queueing works before a queue component exists, and what was queued waits until one
// is in service. The World's queue component in service (`Current`) drains the lists in the
// Update phase of the frame, after every component's Update. Delayed items fall due on scaled
// game time, as of the queue's last step. Other threads queue through a handle to the lists
// taken on the main thread; the static QueueOnMainThread uses the current World's.
#pragma once
#include <any>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/component.h"

namespace vindrel {

class World;

class Loom final : public Component {
  public:
    using Action = std::function<void(const std::any&)>;

    // One World's pending lists; any thread may queue through a handle to them.
    class Pending {
      public:
        // Runs `taction(tparam)` at the next per-frame step (`time` 0) or once `time` seconds
        // of game time have passed.
        void QueueOnMainThread(Action taction, std::any tparam = {}, float time = 0.f);
        void QueueOnMainThread(std::function<void()> taction);
        // Items waiting, both lists (for tests and the state dump).
        int Count();

      private:
        friend class Loom;
        struct Item {
            Action action;
            std::any param;
        };
        struct DelayedItem {
            double time;  // due time, seconds of game time
            Action action;
            std::any param;
        };
        std::mutex actionsLock_;
        std::vector<Item> _actions;
        std::mutex delayedLock_;
        std::vector<DelayedItem> _delayed;
        std::atomic<double> gameTime_{0.0};
    };

    // The World's queue in service; when none has registered, a new kept object "Loom" with one.
    static Loom* Current(World& world);
    static bool Initialized(World& world);
    // The World's pending lists, to hand to another thread (take it on the main thread).
    static std::shared_ptr<Pending> Queue(World& world);

    // The current World's lists (main thread; other threads use a Queue handle).
    static void QueueOnMainThread(Action taction, std::any tparam = {}, float time = 0.f);
    static void QueueOnMainThread(std::function<void()> taction);
    static int PendingCount(World& world);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    struct State;
    void Step(Pending& pending);
    static void Run(const Action& action, const std::any& param);

    std::vector<Pending::Item> _currentActions;
    std::vector<Pending::DelayedItem> _currentDelayed;
};

}  // namespace vindrel
