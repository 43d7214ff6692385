// HeadlessRunner: drives a World frame by frame on a manual clock, for tests and tools.
//
// Each Frame() advances the clock by the fixed frame time and runs one World frame, so runs
// are deterministic. Input is injected as platform events in window pixels (origin top-left);
// it reaches the game at the next frame. Log lines written meanwhile are captured.
#pragma once
#include <functional>

#include "engine/log.h"
#include "engine/world.h"
#include "platform/clock.h"

namespace vindrel {

class HeadlessRunner {
  public:
    explicit HeadlessRunner(float frameTime = 1.0f / 60.0f, bool quietLog = true);

    World& world() { return world_; }
    ManualClock& clock() { return clock_; }
    LogCapture& log() { return log_; }
    float frameTime() const { return frameTime_; }
    void SetFrameTime(float seconds) { frameTime_ = seconds; }

    void Frame();
    void RunFrames(int count);
    // Runs frames until `done` holds (checked before each frame); false if maxFrames ran out.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 10000);
    // Runs frames covering `seconds` of unscaled time.
    void RunSeconds(double seconds);

    void PointerDown(Vec2 window, int pointerId = 0);
    void PointerMove(Vec2 window, int pointerId = 0);
    void PointerUp(Vec2 window, int pointerId = 0);
    void Pause();
    void Resume();

  private:
    ManualClock clock_;
    LogCapture log_;
    World world_;
    float frameTime_;
};

}  // namespace vindrel
