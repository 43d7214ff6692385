// TaskExecutor on one worker thread of its own: the substitute SDK's "Java side" thread.
//
// Delays are measured on the steady clock. Destroying the executor drops the tasks still
// queued and waits for a running one; destroying it from inside one of its own tasks is
// allowed (the worker then finishes that task and ends by itself).
#pragma once
#include <memory>
#include <thread>

#include "platform/task_executor.h"

namespace vindrel {

class ThreadExecutor final : public TaskExecutor {
  public:
    ThreadExecutor();
    ~ThreadExecutor() override;
    ThreadExecutor(const ThreadExecutor&) = delete;
    ThreadExecutor& operator=(const ThreadExecutor&) = delete;

    void Post(std::function<void()> task, double delaySeconds = 0.0) override;
    double Now() const override;
    // Waits until no task is queued or running (delayed ones included); false on timeout.
    bool WaitIdle(double timeoutSeconds);
    std::thread::id WorkerId() const { return thread_.get_id(); }

  private:
    struct State;
    std::shared_ptr<State> state_;
    std::thread thread_;
};

}  // namespace vindrel
