// Routines: waiting code written as C++20 coroutines, started on a component.
//
//   Routine Capture() { co_await EndOfFrame(); pager->FlipRightPage(); }
//   Routine Init()    { co_await Capture(); co_await EndOfFrame(); co_await EndOfFrame(); ... }
//   StartCoroutine(Init());
//
// The first step runs inside StartCoroutine. Waits: NextFrame() resumes at the timer step of
// the next frame; EndOfFrame() after this frame has been rendered (if already at the end of a
// frame: after the next one); Seconds(s) once s seconds of scaled time have passed (frozen at
// time scale 0); `co_await OtherRoutine()` runs that routine to its end first. A routine stops
// when its component is destroyed or its object deactivated, or by StopCoroutine.
#pragma once
#include <cstdint>
#include <exception>
#include <map>
#include <memory>

#include "engine/coroutine_compat.h"
#include "engine/ref.h"
#include "engine/time.h"
#include "engine/timers.h"

namespace vindrel {

class Component;
class RoutineScheduler;

namespace detail {
struct RoutineTask;
}

class [[nodiscard]] Routine {
  public:
    struct promise_type;
    using Handle = co::coroutine_handle<promise_type>;

    struct promise_type {
        detail::RoutineTask* task = nullptr;
        co::coroutine_handle<> continuation;  // the routine awaiting this one

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        // Control passes between a routine and the routine it awaits through the scheduler's
        // loop (RoutineScheduler::Resume), not by symmetric transfer: emscripten's clang 14
        // turns that into wasm tail calls, which it cannot emit without the tail-call feature.
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(Handle h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine& operator=(Routine&&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Awaiting a routine runs it (from its first step, now) and resumes after its end.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() { return !child || child.done(); }
        void await_suspend(Handle parent);
        void await_resume() {}
    };
    ChildAwaiter operator co_await() & { return {handle_}; }
    ChildAwaiter operator co_await() && { return {handle_}; }

  private:
    friend class RoutineScheduler;
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

struct NextFrame {
    bool await_ready() { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() {}
};

struct EndOfFrame {
    bool await_ready() { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() {}
};

struct Seconds {
    explicit Seconds(double s) : seconds(s) {}
    double seconds;
    bool await_ready() { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() {}
};

struct RoutineHandle {
    uint64_t id = 0;
};

namespace detail {
struct RoutineTask {
    enum class Wait { None, NextFrame, EndOfFrame, Timer };
    uint64_t id = 0;
    RoutineScheduler* scheduler = nullptr;
    uint64_t ownerKey = 0;
    Routine root;
    co::coroutine_handle<> resumePoint;
    Wait wait = Wait::None;
    int64_t dueFrame = 0;
    TimerId timer = 0;
    bool running = false;
    bool stopRequested = false;
    bool transfer = false;  // the step ended by passing control to resumePoint
};
}  // namespace detail

// Runs the routines of one World. The World drives it at the frame's timer and end steps.
class RoutineScheduler {
  public:
    RoutineScheduler(const Time& time, TimerQueue& timers) : time_(time), timers_(timers) {}
    ~RoutineScheduler();

    RoutineHandle Start(uint64_t ownerKey, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAllOwnedBy(uint64_t ownerKey);
    bool IsRunning(RoutineHandle handle) const { return tasks_.count(handle.id) != 0; }
    size_t count() const { return tasks_.size(); }

    void ResumeNextFrameWaits();   // timer step of the frame
    void ResumeEndOfFrameWaits();  // after rendering

  private:
    friend struct NextFrame;
    friend struct EndOfFrame;
    friend struct Seconds;
    void Resume(uint64_t id);
    void Finish(uint64_t id);
    void ResumeWaiting(detail::RoutineTask::Wait wait);

    const Time& time_;
    TimerQueue& timers_;
    std::map<uint64_t, std::unique_ptr<detail::RoutineTask>> tasks_;  // in start order
    uint64_t next_ = 1;
    bool inEndOfFrame_ = false;
};

}  // namespace vindrel
