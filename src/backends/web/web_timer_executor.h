// Platform service: TaskExecutor for the web target, and nothing else.
//
// TaskExecutor on the browser's timers: the substitute SDK side's "own thread" in the web
// build. The page has one thread, so tasks run on it, but never inside the caller's call:
// each runs from a setTimeout callback between animation frames (also while the page is
// hidden, when the browser slows timers down to about once a second).
//
// Tasks are kept in due order (ties in posting order) and one browser timer is armed for the
// earliest; when it fires, every task due by then runs. Delays are measured on
// performance.now(). Destroying the executor drops the queued tasks and disarms the timer.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "platform/task_executor.h"

namespace vindrel::web {

class WebTimerExecutor final : public TaskExecutor {
  public:
    WebTimerExecutor() = default;
    ~WebTimerExecutor() override;
    WebTimerExecutor(const WebTimerExecutor&) = delete;
    WebTimerExecutor& operator=(const WebTimerExecutor&) = delete;

    void Post(std::function<void()> task, double delaySeconds = 0.0) override;
    double Now() const override;
    int Pending() const { return static_cast<int>(tasks_.size()); }

  private:
    static void OnTimer(void* self);
    void Arm();
    void RunDue();

    std::map<std::pair<double, uint64_t>, std::function<void()>> tasks_;
    uint64_t nextSeq_ = 0;
    long timer_ = 0;
    double armedFor_ = 0;
};

}  // namespace vindrel::web
