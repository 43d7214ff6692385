/*
 * Checks tween values, sequence timelines, loops, completion and lifetime on a single
 * RectTransform, often by its anchored x. Most cases advance the tween manager by hand through
 * Step and read the value back with X(). A new tween takes its start value on its first update, so
 * those cases call Step(0) before they measure time. The cases about destroyed targets and scaled
 * time run whole frames through the runner instead, because they depend on the world's own update.
 */
#include "engine/tween.h"

#include <gtest/gtest.h>

#include "engine/runner.h"

namespace vindrel {
namespace {

// Tweens are driven directly through the manager so samples fall on exact times.
struct TweenTest : ::testing::Test {
    // The order of these members matters: each reference is initialised from the one declared
    // before it.
    HeadlessRunner runner;
    World& world = runner.world();
    GameObject& o = world.CreateObject("O");
    RectTransform& t = o.transform();
    float X() const { return o.transform().anchoredPosition().x; }
    // Both deltas get the same value, so the world's time scale has no effect on tweens stepped
    // this way.
    void Step(float dt) { world.tweens().Update(dt, dt); }
};

TEST_F(TweenTest, EasesAtExactTimes) {
    struct Case {
        Ease ease;
        float at;
        float expected;
    };
    for (Case c :
         {Case{Ease::Linear, 0.25f, 25}, Case{Ease::OutQuad, 0.5f, 75}, Case{Ease::OutCubic, 0.5f, 87.5f},
          Case{Ease::InQuad, 0.5f, 25}, Case{DEFAULT_EASE, 0.5f, 75}}) {
        t.SetAnchoredPosition({0, 0});
        DOAnchorPosX(t, 100, 1.0f).SetEase(c.ease);
        Step(0);  // starts: captures 0
        Step(c.at);
        EXPECT_NEAR(X(), c.expected, 1e-3) << int(c.ease);
        // The tween is still unfinished here; left alive, it would go on writing x during the next
        // case.
        world.tweens().KillAll();
    }
}

// Timeline: the first move runs from 0 to 1.0 with the scale joined at its start until 0.5, the
// interval lasts until 1.5, where the callback fires, and the second move ends at 2.5. The joined
// tween adds nothing to the duration because it is shorter than the move.
TEST_F(TweenTest, SequenceAppendJoinIntervalAndCallbacks) {
    GameObject& other = world.CreateObject("Other");
    std::vector<std::string> done;
    Sequence s = MakeSequence(world);
    s.Append(DOAnchorPosX(t, 100, 1.0f).SetEase(Ease::Linear).OnComplete([&] { done.push_back("move"); }))
        .Join(DOScale(other.transform(), 2.0f, 0.5f).SetEase(Ease::Linear))
        .AppendInterval(0.5f)
        .AppendCallback([&] { done.push_back("callback"); })
        .Append(DOAnchorPosX(t, 0, 1.0f).SetEase(Ease::Linear));
    s.OnComplete([&] { done.push_back("sequence"); });
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    Step(0);
    Step(0.25f);
    EXPECT_NEAR(X(), 25, 1e-3);
    EXPECT_NEAR(other.transform().localScale().x, 1.5f, 1e-3);
    Step(0.75f);  // 1.0
    EXPECT_NEAR(X(), 100, 1e-3);
    EXPECT_EQ(done, (std::vector<std::string>{"move"}));
    Step(0.25f);  // 1.25: inside the interval
    EXPECT_NEAR(X(), 100, 1e-3);
    Step(0.5f);                  // 1.75
    EXPECT_NEAR(X(), 75, 1e-3);  // second move started at 1.5 from 100
    EXPECT_EQ(done, (std::vector<std::string>{"move", "callback"}));
    // This reaches 2.75, past the end at 2.5, so the last move must stop at its end value.
    Step(1.0f);
    EXPECT_NEAR(X(), 0, 1e-3);
    EXPECT_EQ(done.back(), "sequence");
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, DelayAndLoops) {
    // The delay comes before the first loop: at 0.5 s the tween is just starting, and at 1.0 s it
    // is halfway.
    Tween d = DOAnchorPosX(t, 100, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Step(0);
    Step(0.5f);
    EXPECT_NEAR(X(), 0, 1e-3);
    Step(0.5f);
    EXPECT_NEAR(X(), 50, 1e-3);
    // Killed at the halfway point so that it doesn't compete with the next tween for the same x.
    d.Kill();

    t.SetAnchoredPosition({0, 0});
    int completes = 0;
    DOAnchorPosX(t, 100, 1.0f).SetEase(Ease::Linear).SetLoops(3, LoopType::Yoyo).OnComplete([&] {
        ++completes;
    });
    Step(0);
    Step(1.25f);  // second loop runs back
    EXPECT_NEAR(X(), 75, 1e-3);
    Step(1.0f);  // 2.25: third loop forward again
    EXPECT_NEAR(X(), 25, 1e-3);
    // Far past the end of the third loop. An odd number of yoyo loops finishes on the forward run,
    // hence 100, and OnComplete runs once for the whole tween, not once per loop.
    Step(5.0f);
    EXPECT_NEAR(X(), 100, 1e-3);
    EXPECT_EQ(completes, 1);

    // Endless restart loops of a scale pulse.
    t.SetLocalScale({1, 1, 1});
    Sequence pulse = MakeSequence(world);
    pulse.Append(DOScale(t, 0.5f, 0.4f).SetEase(Ease::Linear))
        .Append(DOScale(t, 1.0f, 0.4f).SetEase(Ease::Linear));
    pulse.SetLoops(-1);
    Step(0);
    Step(0.2f);
    EXPECT_NEAR(t.localScale().x, 0.75f, 1e-3);
    Step(0.8f);  // 1.0 = 0.2 into the second loop
    EXPECT_NEAR(t.localScale().x, 0.75f, 1e-3);
    // One pass lasts 0.8 s, so 9.0 s in total is more than eleven passes, and a loop count of -1
    // still keeps the sequence active.
    Step(8.0f);
    EXPECT_TRUE(pulse.IsActive());
}

// Each pass of a restarting sequence ends before the next begins: the callback at its very
// end runs once per pass and the last tween reaches its end value, also when a frame steps
// over the wrap.
TEST_F(TweenTest, LoopingSequencesFinishEveryPass) {
    {
        t.SetAnchoredPosition({0, 0});
        std::vector<float> atEnd;
        Sequence s = MakeSequence(world);
        s.Append(DOAnchorPosX(t, 100, 1.0f).SetEase(Ease::Linear)).AppendCallback([&] {
            // Reading x inside the callback shows that the move has already written its end value
            // when the callback runs.
            atEnd.push_back(X());
        });
        s.SetLoops(3);
        Step(0);
        // The step from 0.9 to 1.2 crosses the first wrap and the one from 1.8 to 2.1 the second;
        // the third pass would end at 3.0, so two callbacks are expected.
        for (int i = 0; i < 7; ++i) Step(0.3f);  // 2.1 s: wraps at 1.0 and 2.0 fall inside steps
        EXPECT_EQ(atEnd.size(), 2u);
        for (float x : atEnd) EXPECT_NEAR(x, 100, 1e-3);
        world.tweens().KillAll();
    }
}

TEST_F(TweenTest, CompleteJumpsToTheEndAndRunsCallbacks) {
    int done = 0;
    Tween tw = DOAnchorPosX(t, 100, 1.0f).OnComplete([&] { ++done; });
    // No Step has run yet, so Complete has to work on a tween that hasn't started. The second call
    // below finds it finished and must not run the callback again.
    tw.Complete();
    EXPECT_FLOAT_EQ(X(), 100);
    EXPECT_EQ(done, 1);
    tw.Complete();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(world.tweens().count(), 0u);

    int killedCalls = 0;
    Tween k = DOAnchorPosX(t, 0, 1.0f).OnComplete([&] { ++killedCalls; });
    k.Kill();
    // Twice the duration: a tween that survived Kill would have moved x to 0 and called back by
    // now.
    Step(2);
    EXPECT_EQ(killedCalls, 0);
    EXPECT_FLOAT_EQ(X(), 100);
}

// Covers both a standalone tween and one held by a sequence. After Destroy the fixture's o and t
// must not be used, so the test looks at the callback count and the manager's count, not at X().
TEST_F(TweenTest, TweensDieWithTheirTarget) {
    int done = 0;
    DOMove(t, {50, 50, 0}, 1.0f).OnComplete([&] { ++done; });
    Sequence s = MakeSequence(world);
    s.Append(DOScale(t, 2.0f, 1.0f));
    world.Destroy(o);
    runner.RunFrames(120);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(world.tweens().count(), 0u) << "the sequence ran out with its child killed";
}

TEST_F(TweenTest, RunsOnScaledTimeUnlessTold) {
    world.time().timeScale = 0;
    DOAnchorPosX(t, 100, 0.5f).SetEase(Ease::Linear);
    GameObject& u = world.CreateObject("U");
    // SetUpdate(true) puts this tween on unscaled time, so it finishes while the one above stays
    // at its start.
    DOAnchorPosX(u.transform(), 100, 0.5f).SetEase(Ease::Linear).SetUpdate(true);
    runner.RunFrames(60);
    EXPECT_FLOAT_EQ(X(), 0);
    EXPECT_FLOAT_EQ(u.transform().anchoredPosition().x, 100);
}

}  // namespace
}  // namespace vindrel
