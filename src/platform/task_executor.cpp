/*
 * Waiting tasks sit in a map ordered by due time, then posting number, so the front entry is next
 * to run. RunDue drains what is due at the current time, and Advance moves the clock from one due
 * time to the next, calling RunDue at each.
 */
#include "platform/task_executor.h"

namespace vindrel {

void ManualExecutor::Post(std::function<void()> task, double delaySeconds) {
    std::lock_guard lock(mutex_);
    // A negative delay counts as zero, so no task is filed before the current time.
    tasks_.emplace(std::make_pair(now_ + (delaySeconds > 0 ? delaySeconds : 0.0), nextSeq_++),
                   std::move(task));
}

double ManualExecutor::Now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

int ManualExecutor::RunDue() {
    int ran = 0;
    for (;;) {
        std::function<void()> task;
        {
            std::lock_guard lock(mutex_);
            auto it = tasks_.begin();
            if (it == tasks_.end() || it->first.first > now_) return ran;
            task = std::move(it->second);
            tasks_.erase(it);
        }
        task();  // outside the lock: tasks post more tasks
        ++ran;
    }
}

int ManualExecutor::Advance(double seconds) {
    double end;
    {
        std::lock_guard lock(mutex_);
        end = now_ + seconds;
    }
    int ran = RunDue();
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            auto it = tasks_.begin();
            if (it == tasks_.end() || it->first.first > end) {
                now_ = end;
                break;
            }
            // With tasks due at 1 and 3, Advance(2) from 0 stops at 1, runs the first, then ends
            // at 2 with the other still waiting.
            now_ = it->first.first;
        }
        ran += RunDue();
    }
    return ran + RunDue();
}

int ManualExecutor::Pending() const {
    std::lock_guard lock(mutex_);
    return int(tasks_.size());
}

}  // namespace vindrel
