// Main-thread timers: callbacks due after a span of scaled (or unscaled) time.
//
// Delayed calls, timed routine waits and reactive delays all run here, in due order, at the
// timer step of the frame. A timer is due once its clock has reached the due time (within a
// microsecond, so 60 frames of 1/60 s make exactly one second). Timers scheduled while the
// due timers run wait for the next frame, so a zero delay never loops within a frame.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>

namespace vindrel {

using TimerId = uint64_t;

class TimerQueue {
  public:
    using Callback = std::function<void()>;

    // `now` is the current value of the chosen clock.
    TimerId Schedule(double now, double delaySeconds, Callback callback, bool unscaled = false,
                     uint64_t ownerKey = 0);
    void Cancel(TimerId id);
    // Cancels every timer scheduled with this owner key (a component's slot).
    void CancelOwnedBy(uint64_t ownerKey);
    bool HasOwnedBy(uint64_t ownerKey) const;
    // Runs the timers due at these clock values, in due order.
    void RunDue(double scaledNow, double unscaledNow);
    size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        Callback callback;
        uint64_t ownerKey;
        bool unscaled;
    };
    using Key = std::pair<double, TimerId>;  // due time, then creation order
    std::map<Key, Entry> entries_;
    std::unordered_map<TimerId, Key> keys_;
    TimerId next_ = 1;
};

}  // namespace vindrel

namespace vindrel {

// What a timed operator needs of the main thread: schedule on scaled time, cancel.
class Scheduler {
  public:
    virtual ~Scheduler() = default;
    virtual TimerId ScheduleScaled(double delaySeconds, TimerQueue::Callback callback) = 0;
    virtual void CancelTimer(TimerId id) = 0;
};

}  // namespace vindrel
