// Runs work later and off the caller's stack: on a worker thread, a browser timer or, in
// tests and deterministic runs, a manual pump.
//
// Tasks due at the same time run in the order they were posted. Post never runs the task
// inside the call. Delays are measured on the executor's own clock (Now).
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <utility>

namespace vindrel {

class TaskExecutor {
  public:
    virtual ~TaskExecutor() = default;
    // Runs `task` once, no earlier than `delaySeconds` from now. Callable from any thread.
    virtual void Post(std::function<void()> task, double delaySeconds = 0.0) = 0;
    // Seconds since an arbitrary origin on the clock the delays use; never decreases.
    virtual double Now() const = 0;
};

// Runs tasks only when told to, on the thread that tells it; its time moves only by Advance.
// Post may come from any thread.
class ManualExecutor final : public TaskExecutor {
  public:
    void Post(std::function<void()> task, double delaySeconds = 0.0) override;
    double Now() const override;
    // Runs every task due by now, including those they post that are due too. Returns how many ran.
    int RunDue();
    // Moves time forward in the steps at which tasks fall due, running them on the way.
    int Advance(double seconds);
    int Pending() const;

  private:
    mutable std::mutex mutex_;
    double now_ = 0.0;
    uint64_t nextSeq_ = 0;
    std::map<std::pair<double, uint64_t>, std::function<void()>> tasks_;
};

}  // namespace vindrel
