// Frame time of a World. Only the World writes it, once per frame, from its injected clock;
// game code reads it and sets timeScale (0 freezes scaled time, scaled waits and tweens).
#pragma once
#include <cstdint>

namespace vindrel {

struct Time {
    float deltaTime = 0;          // scaled seconds of this frame (fixedDeltaTime inside FixedUpdate)
    float unscaledDeltaTime = 0;  // real seconds of this frame, clamped to maximumDeltaTime
    double time = 0;              // scaled seconds since the World started
    double unscaledTime = 0;      // real seconds since the World started
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;  // longer frames (a stall, a breakpoint) count as this
    int64_t frameCount = 0;                // frames begun so far; the first frame is 1
};

}  // namespace vindrel
