/*
 * Runs coroutines as tasks that a scheduler resumes by id. Start runs a routine up to its first
 * wait; a wait stores the suspended handle in the task with a due frame or a timer, and the frame
 * passes or the timer callback lead back to Resume. An awaited routine shares its parent's task,
 * so one task stands for a whole chain of nested routines.
 */
#include "engine/routine.h"

#include <cassert>
#include <vector>

namespace vindrel {

namespace {
detail::RoutineTask& TaskOf(Routine::Handle h) {
    assert(h.promise().task && "a routine must be started with StartCoroutine");
    return *h.promise().task;
}
}  // namespace

void Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    co::coroutine_handle<> next = h.promise().continuation;
    // No continuation means this is the root: transfer stays false, so the loop in Resume ends and
    // finds the root done.
    if (!next) return;
    if (detail::RoutineTask* task = h.promise().task) {
        task->resumePoint = next;
        task->transfer = true;
    } else {
        next.resume();
    }
}

void Routine::ChildAwaiter::await_suspend(Handle parent) {
    // With the parent's task, a wait inside the child parks the whole chain, and the child alone
    // is resumed from it.
    child.promise().task = parent.promise().task;
    child.promise().continuation = parent;
    if (detail::RoutineTask* task = parent.promise().task) {
        task->resumePoint = child;
        task->transfer = true;
    } else {
        child.resume();
    }
}

void NextFrame::await_suspend(Routine::Handle h) {
    auto& task = TaskOf(h);
    task.resumePoint = h;
    task.wait = detail::RoutineTask::Wait::NextFrame;
    task.dueFrame = task.scheduler->time_.frameCount + 1;
}

void EndOfFrame::await_suspend(Routine::Handle h) {
    auto& task = TaskOf(h);
    task.resumePoint = h;
    task.wait = detail::RoutineTask::Wait::EndOfFrame;
    int64_t frame = task.scheduler->time_.frameCount;
    // Awaited in frame 10 before the end pass, this is due in frame 10; awaited during that pass,
    // in frame 11.
    task.dueFrame = task.scheduler->inEndOfFrame_ ? frame + 1 : frame;
}

void Seconds::await_suspend(Routine::Handle h) {
    auto& task = TaskOf(h);
    task.resumePoint = h;
    task.wait = detail::RoutineTask::Wait::Timer;
    RoutineScheduler* scheduler = task.scheduler;
    uint64_t id = task.id;
    // The callback carries the id, not the task: once the task is gone, Resume finds no entry and
    // returns.
    task.timer = scheduler->timers_.Schedule(scheduler->time_.time, seconds,
                                             [scheduler, id] { scheduler->Resume(id); });
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& [id, task] : tasks_)
        if (task->timer) timers_.Cancel(task->timer);
}

RoutineHandle RoutineScheduler::Start(uint64_t ownerKey, Routine routine) {
    if (!routine.handle_) return {};
    uint64_t id = next_++;
    auto task = std::make_unique<detail::RoutineTask>(
        detail::RoutineTask{id, this, ownerKey, std::move(routine), nullptr, detail::RoutineTask::Wait::None,
                            0, 0, false, false});
    task->root.handle_.promise().task = task.get();
    task->resumePoint = task->root.handle_;
    tasks_.emplace(id, std::move(task));
    Resume(id);
    return {id};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    auto it = tasks_.find(handle.id);
    if (it == tasks_.end()) return;
    if (it->second->running) {
        it->second->stopRequested = true;  // destroyed once it suspends
        return;
    }
    Finish(handle.id);
}

void RoutineScheduler::StopAllOwnedBy(uint64_t ownerKey) {
    std::vector<uint64_t> ids;
    for (auto& [id, task] : tasks_)
        if (task->ownerKey == ownerKey) ids.push_back(id);
    for (uint64_t id : ids) Stop({id});
}

void RoutineScheduler::Resume(uint64_t id) {
    auto it = tasks_.find(id);
    if (it == tasks_.end()) return;
    detail::RoutineTask& task = *it->second;
    task.wait = detail::RoutineTask::Wait::None;
    task.timer = 0;
    task.running = true;
    // Each turn runs one routine until it waits, ends or hands over through resumePoint, so nested
    // awaits take turns here instead of deepening the stack.
    do {
        task.transfer = false;
        task.resumePoint.resume();
    } while (task.transfer);
    task.running = false;
    if (task.root.handle_.done() || task.stopRequested) Finish(id);
}

void RoutineScheduler::Finish(uint64_t id) {
    auto it = tasks_.find(id);
    if (it == tasks_.end()) return;
    // Taken out of the map before it dies: destructors of the routine's locals may call back into
    // the scheduler, and then find this id gone.
    auto task = std::move(it->second);
    tasks_.erase(it);
    if (task->timer) timers_.Cancel(task->timer);
    // Destroying the root frame destroys the frames of the routines it awaits.
}

void RoutineScheduler::ResumeWaiting(detail::RoutineTask::Wait wait) {
    // Resuming can start or finish tasks, so the due ids are collected before any of them runs; a
    // task started meanwhile is left for a later pass.
    std::vector<uint64_t> due;
    for (auto& [id, task] : tasks_)
        if (task->wait == wait && task->dueFrame <= time_.frameCount) due.push_back(id);
    for (uint64_t id : due) {
        auto it = tasks_.find(id);
        // Still waiting the same wait: an earlier routine may have stopped it.
        if (it != tasks_.end() && it->second->wait == wait) Resume(id);
    }
}

void RoutineScheduler::ResumeNextFrameWaits() {
    ResumeWaiting(detail::RoutineTask::Wait::NextFrame);
}

void RoutineScheduler::ResumeEndOfFrameWaits() {
    inEndOfFrame_ = true;
    ResumeWaiting(detail::RoutineTask::Wait::EndOfFrame);
    inEndOfFrame_ = false;
}

}  // namespace vindrel
