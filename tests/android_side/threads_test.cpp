// The substitute SDK on its own worker thread, with the game's main thread and its UI calling
// in at once: every request is answered exactly once, off the caller's thread. Meant to run
// under ThreadSanitizer too.
#include <atomic>

#include "android_side/side_fixture.h"
#include "android_side/thread_executor.h"

namespace vindrel::test {
namespace {

class ThreadsTest : public SideFixture {};

TEST_F(ThreadsTest, InstantAnswersArriveOnTheWorkerOncePerRequest) {
    Start(Unpaced({AdsModeKind::Instant, 0}), /*init=*/true, /*threaded=*/true);
    constexpr int REQUESTS = 200;
    for (int i = 0; i < REQUESTS; ++i) {
        ShowInterstitial();
        ShowReward();
        jo.Call("onEvent", {"e", "i", std::to_string(i)});
    }
    ASSERT_TRUE(recorder.WaitForCount(REQUESTS * 5));
    EXPECT_EQ(recorder.Count("interstitial.onClosed"), REQUESTS);
    EXPECT_EQ(recorder.Count("reward.onReward"), REQUESTS);
    for (const Received& r : recorder.Calls()) EXPECT_NE(r.thread, std::this_thread::get_id());
    EXPECT_EQ(side->Journal().Size(), REQUESTS);
    EXPECT_EQ(prefs.GetInt(INTERSTITIAL_SHOW_COUNT_KEY), REQUESTS);
}

TEST_F(ThreadsTest, DemoCardsWithAUiThreadPressingButtons) {
    AndroidSideOptions o = Unpaced({AdsModeKind::Demo, 0});
    o.demoInterstitialSeconds = 0.005;
    o.demoRewardSeconds = 0.005;
    Start(o, /*init=*/true, /*threaded=*/true);

    std::atomic<bool> done{false};
    std::thread ui([&] {
        int tick = 0;
        while (!done) {
            AdCard card = side->Presentation().Current();
            if (card.kind == AdCardKind::RewardedOffer)
                (++tick % 2) ? side->Presentation().Watch() : side->Presentation().Skip();
            if (card.kind == AdCardKind::Interstitial && ++tick % 3 == 0) side->Presentation().Close();
            std::this_thread::yield();
        }
    });
    constexpr int ROUNDS = 40;
    int answers = 0;
    for (int i = 0; i < ROUNDS; ++i) {
        ShowInterstitial();
        ShowReward();  // often while the interstitial is up: fails with 59
        // Each request ends in one of its terminal answers.
        answers += 2;
        auto terminal = [&] {
            return recorder.Count("interstitial.onClosed") + recorder.Count("interstitial.onShowFail") +
                   recorder.Count("reward.onReward") + recorder.Count("reward.onShowFail");
        };
        for (int spin = 0; terminal() < answers && spin < 5000; ++spin)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(terminal(), answers) << "round " << i;
    }
    done = true;
    ui.join();
    // Focus comes back after the last answer of each card, in the same delivery.
    for (int spin = 0; recorder.Count("proxy.onPause") != recorder.Count("proxy.onResume") && spin < 5000;
         ++spin)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(recorder.Count("proxy.onPause"), recorder.Count("proxy.onResume"));
    EXPECT_EQ(side->Presentation().Current().kind, AdCardKind::None);
    AndroidSideStats s = side->Stats();
    EXPECT_EQ(s.rewardsGranted + s.rewardsRefused + s.rewardedFailed, ROUNDS);
}

TEST(ThreadExecutorTest, DestroyingWithPendingTasksDropsThemAndMayHappenFromATask) {
    std::atomic<int> ran{0};
    {
        ThreadExecutor executor;
        executor.Post([&] { ++ran; });
        executor.Post([&] { ++ran; }, 60.0);  // dropped at destruction
        for (int i = 0; i < 1000 && ran == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(ran, 1);

    // The last owner of an executor may let go inside one of its tasks.
    auto owned = std::make_shared<std::unique_ptr<ThreadExecutor>>(std::make_unique<ThreadExecutor>());
    std::atomic<bool> released{false};
    (*owned)->Post([owned, &released] {
        owned->reset();
        released = true;
    });
    for (int i = 0; i < 1000 && !released; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(released);
}

}  // namespace
}  // namespace vindrel::test
