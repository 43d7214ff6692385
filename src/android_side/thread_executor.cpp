/*
 * Runs posted tasks one at a time on a worker thread, ordered by due time. The worker sleeps until
 * the first task is due and is woken by each new post or by the destructor, then looks at the list
 * afresh. The list and flags live in a shared state under one mutex, which is released while a
 * task runs so that the task can post more.
 */
#include "android_side/thread_executor.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <map>
#include <mutex>
#include <utility>

namespace vindrel {

using SteadyClock = std::chrono::steady_clock;

// Shared with the worker so the worker can outlive the executor object (see the header).
struct ThreadExecutor::State {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    // The sequence number keeps tasks with the same due time in posting order and their keys
    // distinct.
    std::map<std::pair<SteadyClock::time_point, uint64_t>, std::function<void()>> tasks;
    uint64_t nextSeq = 0;
    bool running = false;
    bool stop = false;
    SteadyClock::time_point origin = SteadyClock::now();
};

ThreadExecutor::ThreadExecutor() : state_(std::make_shared<State>()) {
    thread_ = std::thread([state = state_] {
        std::unique_lock lock(state->mutex);
        while (!state->stop) {
            if (state->tasks.empty()) {
                state->wake.wait(lock);
                continue;
            }
            auto first = state->tasks.begin();
            // A copy: the task list may be cleared while this thread waits on the time.
            const auto due = first->first.first;
            if (due > SteadyClock::now()) {
                // Waking proves nothing: an earlier task or a stop may have arrived, so the loop
                // checks everything again.
                state->wake.wait_until(lock, due);
                continue;
            }
            std::function<void()> task = std::move(first->second);
            state->tasks.erase(first);
            state->running = true;
            lock.unlock();
            try {
                task();
            } catch (const std::exception& e) {
                std::fprintf(stderr, "[error] worker task failed: %s\n", e.what());
            } catch (...) {
                std::fprintf(stderr, "[error] worker task failed\n");
            }
            task = nullptr;  // its captures die outside the lock too
            lock.lock();
            state->running = false;
            if (state->tasks.empty()) state->idle.notify_all();
        }
        state->running = false;
        state->idle.notify_all();
    });
}

ThreadExecutor::~ThreadExecutor() {
    decltype(state_->tasks) dropped;
    {
        std::lock_guard lock(state_->mutex);
        state_->stop = true;
        // Tasks not yet started are dropped, not run. They are swapped out so that their captures
        // are destroyed after the lock is released, as a capture's destructor may call back in.
        dropped.swap(state_->tasks);
    }
    state_->wake.notify_all();
    dropped.clear();
    // A task may destroy the executor from the worker itself. A thread cannot join itself, so it
    // is detached and finishes on its own reference to the state.
    if (thread_.get_id() == std::this_thread::get_id()) {
        thread_.detach();
    } else if (thread_.joinable()) {
        thread_.join();
    }
}

void ThreadExecutor::Post(std::function<void()> task, double delaySeconds) {
    // A local owner: the task may run, and even destroy this executor, before Post returns.
    std::shared_ptr<State> state = state_;
    auto due = SteadyClock::now();
    if (delaySeconds > 0)
        due += std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(delaySeconds));
    {
        std::lock_guard lock(state->mutex);
        // After the stop a task is dropped silently.
        if (state->stop) return;
        state->tasks.emplace(std::make_pair(due, state->nextSeq++), std::move(task));
    }
    state->wake.notify_all();
}

double ThreadExecutor::Now() const {
    return std::chrono::duration<double>(SteadyClock::now() - state_->origin).count();
}

// Delayed tasks count as pending: with one due in 5 seconds, a wait of 1 second returns false.
// Called from inside a task it can only time out, since `running` stays true.
bool ThreadExecutor::WaitIdle(double timeoutSeconds) {
    std::unique_lock lock(state_->mutex);
    return state_->idle.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                                 [&] { return state_->tasks.empty() && !state_->running; });
}

}  // namespace vindrel
