/*
 * Runs a headless world frame by frame with a fixed step per frame and checks how the time scale
 * reaches frame deltas, fixed steps, delayed calls, coroutines and tweens. Caller supplies the
 * counters for delayed calls and fixed steps, and WaitThenCount does the same for a coroutine.
 * Game time passes only through the runner, so the expected counts follow from the number of
 * frames times the step times the scale.
 */
#include <gtest/gtest.h>

#include "engine/runner.h"
#include "engine/tween.h"

namespace vindrel {
namespace {

struct Caller : Component {
    int calls = 0;
    int fixedSteps = 0;
    void Ping() { ++calls; }
    void FixedUpdate() override { ++fixedSteps; }
};

// The counter is written through a raw pointer after the wait, so it must outlive the routine.
Routine WaitThenCount(double seconds, int* counter) {
    co_await Seconds(seconds);
    ++*counter;
}

TEST(Time, FrameTimeIsClampedAndScaled) {
    HeadlessRunner runner(0.1f);
    World& world = runner.world();
    runner.Frame();
    EXPECT_FLOAT_EQ(world.time().deltaTime, 0.1f);
    world.time().timeScale = 0.5f;
    runner.Frame();
    EXPECT_FLOAT_EQ(world.time().deltaTime, 0.05f);
    EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime, 0.1f);
    // One frame of 0.1 s at full scale plus one of 0.05 s at half scale.
    EXPECT_NEAR(world.time().time, 0.15, 1e-6);
    runner.clock().Advance(5.0);  // a stall counts as one long frame of at most 1/3 s
    runner.Frame();
    EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime, 1.0f / 3.0f);
    EXPECT_EQ(world.time().frameCount, 3);
}

TEST(Time, FixedStepsFollowScaledTime) {
    HeadlessRunner runner(0.05f);
    auto& c = runner.world().CreateObject("C").AddComponent<Caller>();
    runner.RunFrames(2);  // 0.1 s: five steps of 0.02 s
    EXPECT_EQ(c.fixedSteps, 5);
    runner.world().time().timeScale = 0;
    runner.RunFrames(10);
    EXPECT_EQ(c.fixedSteps, 5);
}

TEST(Time, TimeScaleZeroFreezesDelayedCallsRoutinesAndTweens) {
    HeadlessRunner runner(0.1f);
    World& world = runner.world();
    GameObject& o = world.CreateObject("O");
    auto& c = o.AddComponent<Caller>();
    int resumed = 0;
    c.Invoke(&Caller::Ping, 1.0f);
    c.StartCoroutine(WaitThenCount(1.0, &resumed));
    DOAnchorPosX(o.transform(), 100, 1.0f).SetEase(Ease::Linear);

    runner.RunFrames(5);  // 0.5 s
    world.time().timeScale = 0;
    runner.RunFrames(100);  // ten real seconds, no game time
    EXPECT_EQ(c.calls, 0);
    EXPECT_EQ(resumed, 0);
    EXPECT_NEAR(o.transform().anchoredPosition().x, 40, 1e-3);  // started one frame late

    world.time().timeScale = 1;
    runner.RunFrames(5);  // the delayed call and the wait are due at exactly 1.0 s
    EXPECT_EQ(c.calls, 1);
    EXPECT_EQ(resumed, 1);
    // The tween spent its first frame starting, so after ten unpaused frames it stands at 90 and
    // needs an eleventh to reach 100.
    runner.RunFrames(2);
    EXPECT_FLOAT_EQ(o.transform().anchoredPosition().x, 100);
}

TEST(Time, DelayedCallsDieWithTheirComponent) {
    HeadlessRunner runner(0.1f);
    World& world = runner.world();
    GameObject& o = world.CreateObject("O");
    auto& c = o.AddComponent<Caller>();
    c.Invoke(&Caller::Ping, 0.5f);
    EXPECT_TRUE(c.IsInvoking());
    world.Destroy(o);
    runner.RunFrames(10);
    // The destroyed component can't be read any more, so the check is that its timer entry is
    // gone.
    EXPECT_EQ(world.timers().size(), 0u);

    auto& d = world.CreateObject("D").AddComponent<Caller>();
    d.Invoke(&Caller::Ping, 0.2f);
    d.CancelInvoke();
    runner.RunFrames(5);
    EXPECT_EQ(d.calls, 0);
}

}  // namespace
}  // namespace vindrel
