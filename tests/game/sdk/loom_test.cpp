#include <atomic>
#include <thread>

#include "game/sdk/android_callbacks.h"
#include "game/sdk/sdk_fixture.h"
#include "support/recorder.h"

namespace vindrel {
namespace {

using LoomTest = test::SdkFixture;

TEST_F(LoomTest, RunsQueuedActionsInOrderAtTheNextStep) {
    std::vector<int> ran;
    Loom::QueueOnMainThread([&] { ran.push_back(1); });  // before the queue exists
    Loom* loom = Loom::Current(world);
    ASSERT_TRUE(loom);
    EXPECT_EQ(loom->gameObject().name(), "Loom");
    EXPECT_EQ(Loom::Current(world), loom);
    Loom::QueueOnMainThread([&](const std::any& p) { ran.push_back(std::any_cast<int>(p)); }, 2);
    Loom::QueueOnMainThread([&] {
        ran.push_back(3);
        // Queued while the queue runs (so its lock must be free): waits for the next step.
        Loom::QueueOnMainThread([&] { ran.push_back(4); });
    });
    EXPECT_TRUE(ran.empty());
    runner.Frame();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    runner.Frame();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Loom::PendingCount(world), 0);
}

// The queue drains in the Update phase: after every component's Update (also of objects made
// after the queue's own), before the due timers.
TEST_F(LoomTest, TheQueueRunsAfterEveryUpdateAndBeforeTheTimers) {
    std::vector<std::string> order;
    Loom::Current(world);
    GameObject& late = world.CreateObject("Late");
    world.DontDestroyOnLoad(late);
    late.AddComponent<test::Recorder>(&order, "Late").recordUpdates = true;
    runner.Frame();
    order.clear();
    Loom::QueueOnMainThread([&] { order.push_back("queued"); });
    world.ScheduleScaled(0, [&] { order.push_back("timer"); });
    runner.Frame();
    std::erase(order, "Late.FixedUpdate");  // phase 2, whether a fixed step fell due or not
    EXPECT_EQ(order, (std::vector<std::string>{"Late.Update", "queued", "timer", "Late.LateUpdate"}));
    world.Destroy(late);  // it records into `order`, which goes before the world
    runner.Frame();
}

TEST_F(LoomTest, DelayedActionsFallDueOnGameTime) {
    Loom::Current(world);
    runner.Frame();
    std::vector<std::string> ran;
    Loom::QueueOnMainThread([&](const std::any&) { ran.push_back("late"); }, {}, 1.0f);
    Loom::QueueOnMainThread([&](const std::any&) { ran.push_back("soon"); }, {}, 0.5f);
    runner.RunSeconds(0.45);
    EXPECT_TRUE(ran.empty());
    runner.RunSeconds(0.1);
    EXPECT_EQ(ran, std::vector<std::string>{"soon"});
    world.time().timeScale = 0;  // frozen game time holds it back
    runner.RunSeconds(1.0);
    EXPECT_EQ(ran.size(), 1u);
    world.time().timeScale = 1;
    runner.RunSeconds(0.6);
    EXPECT_EQ(ran, (std::vector<std::string>{"soon", "late"}));
}

TEST_F(LoomTest, AFailingActionDoesNotDropTheNextOnes) {
    Loom::Current(world);
    int ran = 0;
    Loom::QueueOnMainThread([] { throw std::runtime_error("broken"); });
    Loom::QueueOnMainThread([&] { ++ran; });
    runner.Frame();
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(runner.log().Contains("Loom: a queued action failed: broken"));
}

// A queue placed in a scene goes with a scene load; what was queued meanwhile waits for the
// next queue.
TEST_F(LoomTest, PendingReportsWaitForTheNextQueue) {
    world.RegisterScene("Game", [](World& w) { w.CreateObject("Managers").AddComponent<Loom>(); });
    world.RegisterScene("Plain", [](World& w) { w.CreateObject("Canvas"); });
    world.LoadSceneNow("Game");
    runner.Frame();
    ASSERT_TRUE(Loom::Initialized(world));
    world.LoadScene("Plain");
    runner.Frame();
    EXPECT_FALSE(Loom::Initialized(world));
    int ran = 0;
    Loom::QueueOnMainThread([&] { ++ran; });
    runner.RunFrames(2);
    EXPECT_EQ(ran, 0);
    Loom::Current(world);
    runner.Frame();
    EXPECT_EQ(ran, 1);
}

// Several SDK threads report through the real proxies while the main loop runs: every
// report runs exactly once, on the main thread, each thread's reports in the order sent.
// Run under ThreadSanitizer by ./test.
TEST_F(LoomTest, ReportsFromManyThreadsWhileTheLoopRuns) {
    Loom::Current(world);
    constexpr int THREADS = 6;
    constexpr int REPORTS = 300;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::vector<int>> seen(THREADS);
    bool offMain = false;
    int focusRuns = 0;
    WBNSDKCallback::mGameFocusCallback = [&](bool) {
        ++focusRuns;
        offMain |= std::this_thread::get_id() != mainThread;
    };

    JavaObject proxy(std::make_shared<AndroidProxyCallback>(ReportRoute::Of(world)));
    std::shared_ptr<Loom::Pending> queue = Loom::Queue(world);  // threads have no current World
    std::atomic<int> done{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < REPORTS; ++i) {
                if (i % 16 == 0) std::this_thread::yield();  // spread the reports over frames
                if (i % 3 == 0) {
                    proxy.Call(i % 2 ? "onPause" : "onResume");  // through the bridge, as the SDK calls
                } else {
                    queue->QueueOnMainThread(
                        [&seen, t](const std::any& p) { seen[t].push_back(std::any_cast<int>(p)); }, i);
                }
            }
            done.fetch_add(1);
        });
    }
    runner.log().Clear();
    while (done.load() < THREADS) runner.Frame();
    for (std::thread& th : threads) th.join();
    runner.Frame();

    EXPECT_FALSE(offMain);
    EXPECT_EQ(focusRuns, THREADS * REPORTS / 3);
    for (int t = 0; t < THREADS; ++t) {
        std::vector<int> expected;
        for (int i = 0; i < REPORTS; ++i)
            if (i % 3 != 0) expected.push_back(i);
        EXPECT_EQ(seen[t], expected) << "thread " << t;
    }
    EXPECT_EQ(Loom::PendingCount(world), 0);
}

}  // namespace
}  // namespace vindrel
