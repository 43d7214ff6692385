/*
 * Steps a World by hand: Frame moves the clock before the world runs, so the world sees the new
 * time, and the input calls only queue events for it.
 */
#include "engine/runner.h"

#include <cmath>

namespace vindrel {

HeadlessRunner::HeadlessRunner(float frameTime, bool quietLog)
    : log_(quietLog), world_(clock_), frameTime_(frameTime) {}

void HeadlessRunner::Frame() {
    clock_.Advance(frameTime_);
    world_.Frame();
}

void HeadlessRunner::RunFrames(int count) {
    for (int i = 0; i < count; ++i) Frame();
}

bool HeadlessRunner::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Frame();
    }
    // A last check catches a condition met by the final frame.
    return done();
}

void HeadlessRunner::RunSeconds(double seconds) {
    // Rounds a part frame up: 0.02 s at 1/60 s is 1.2, so 2 frames. The 1e-6 keeps a tiny rounding
    // excess from adding one.
    RunFrames(int(std::ceil(seconds / frameTime_ - 1e-6)));
}

void HeadlessRunner::PointerDown(Vec2 w, int id) {
    world_.PushEvent({PlatformEventType::PointerDown, id, w.x, w.y});
}
void HeadlessRunner::PointerMove(Vec2 w, int id) {
    world_.PushEvent({PlatformEventType::PointerMove, id, w.x, w.y});
}
void HeadlessRunner::PointerUp(Vec2 w, int id) {
    world_.PushEvent({PlatformEventType::PointerUp, id, w.x, w.y});
}
void HeadlessRunner::Pause() {
    world_.PushEvent({PlatformEventType::Pause});
}
void HeadlessRunner::Resume() {
    world_.PushEvent({PlatformEventType::Resume});
}

}  // namespace vindrel
