// TaskExecutor on browser timers for the web target; see web_timer_executor.h.
#include "backends/web/web_timer_executor.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <algorithm>
#include <cstdio>
#include <exception>

namespace vindrel::web {

WebTimerExecutor::~WebTimerExecutor() {
    if (timer_) emscripten_clear_timeout(timer_);
}

double WebTimerExecutor::Now() const {
    return emscripten_get_now() / 1000.0;
}

void WebTimerExecutor::Post(std::function<void()> task, double delaySeconds) {
    tasks_.emplace(std::make_pair(Now() + std::max(delaySeconds, 0.0), nextSeq_++), std::move(task));
    Arm();
}

void WebTimerExecutor::Arm() {
    if (tasks_.empty()) return;
    const double due = tasks_.begin()->first.first;
    if (timer_ && armedFor_ <= due) return;  // an earlier or equal wake-up is already set
    if (timer_) emscripten_clear_timeout(timer_);
    armedFor_ = due;
    timer_ = emscripten_set_timeout(&WebTimerExecutor::OnTimer, std::max(0.0, (due - Now()) * 1000.0), this);
}

void WebTimerExecutor::OnTimer(void* self) {
    auto* executor = static_cast<WebTimerExecutor*>(self);
    executor->timer_ = 0;
    executor->RunDue();
    executor->Arm();
}

void WebTimerExecutor::RunDue() {
    // Tasks posted by a task with no delay run in this same pass, after those already due.
    while (!tasks_.empty() && tasks_.begin()->first.first <= Now()) {
        std::function<void()> task = std::move(tasks_.begin()->second);
        tasks_.erase(tasks_.begin());
        try {
            task();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "[error] timer task failed: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "[error] timer task failed\n");
        }
    }
}

}  // namespace vindrel::web
