// The game's SDK side against our substitute Android side, through the real bridge, proxies
// and Loom, with the main loop on a HeadlessRunner.
#include "android_side/thread_executor.h"
#include "android_side/wbn_proxy_java.h"
#include "game/ads/max_manager.h"
#include "game/ads/reward_integrator.h"
#include "game/ads/zorva_sdk_manager.h"
#include "game/sdk/sdk_fixture.h"
#include "game/sdk/wbn_sdk_manager.h"

namespace vindrel {
namespace {

using Strings = std::vector<std::string>;

// A test calls StartSide before anything else, since `side` is empty until then; afterwards Frame
// and RunUntil drive the game and the side from one loop.
struct SubstituteFlowTest : test::SdkFixture {
    // The substitute in `mode` without pacing; answers on the manual executor unless `threaded`.
    void StartSide(AdsMode mode, bool threaded = false) {
        // A first level and a minimum interval of 0 let an interstitial show on the very first day
        // and on days played right after each other, which the counts of three below depend on.
        AndroidSideOptions o;
        o.mode = mode;
        o.defaults.interstitialFirstLevel = 0;
        o.defaults.interstitialMinIntervalSeconds = 0;
        o.log = &runner.log();
        if (!threaded) o.executor = &executor;
        side = RegisterAndroidSide(runtime, prefs, o);
        ASSERT_TRUE(side);
        world.CreateObject("MaxManager").AddComponent<MaxManager>();
        world.CreateObject("RewardIntegrator").AddComponent<RewardIntegrator>();
        // Set before the first Frame, which reads it to decide whether the manual executor has to
        // be advanced.
        threaded_ = threaded;
        Frame();
    }
    // One frame of the game after the side's due answers.
    void Frame() {
        // The manual executor moves on by one frame time per game frame, so the side's delays are
        // counted in game time and not in real time.
        if (!threaded_) executor.Advance(runner.frameTime());
        runner.Frame();
    }
    // Tests the condition before each frame, so one that already holds costs no frame at all.
    bool RunUntil(const std::function<bool()>& done, int frames = 2000) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            // Real time has to pass for the side's thread to answer; 2000 frames give it at least
            // 0.4 s.
            if (threaded_) std::this_thread::sleep_for(std::chrono::microseconds(200));
            Frame();
        }
        // The last frame may have met the condition, so it is tested once more after the loop.
        return done();
    }

    // One solved day as the stage flow plays it; returns once the interstitial let it go on.
    bool PlayDay(int level) {
        // The order of these reports matters: InstantModePlaysDaysWithAHint compares the journal
        // with it line by line.
        WBNSDKManager* sdk = WBNSDKManager::Instance(world);
        sdk->NotifyGameStart(level);
        sdk->LogEvent("get_tips");
        sdk->LogEvent("stage_draw", "stage_level", std::to_string(level));
        sdk->NotifyGameEnd(level, true);
        bool over = false;
        ZorvaSDKManager::Instance(world)->PlayInterstitialAd("stage_over", [&] { over = true; });
        return RunUntil([&] { return over; });
    }

    // Declared before `side` because members are destroyed in reverse order: the side was given
    // this executor's address, and the fixture lets go of the side first.
    ManualExecutor executor;
    std::shared_ptr<WBNProxyJava> side;
    bool threaded_ = false;
};

TEST_F(SubstituteFlowTest, InstantModePlaysDaysWithAHint) {
    StartSide({AdsModeKind::Instant, 0});
    // StartSide's own frame advanced the executor before the game ran, so an answer to a call made
    // in that frame waits for the next Frame.
    EXPECT_EQ(side->Stats().initCalls, 1);
    // The start is answered on the side's executor, never inside the game's call.
    EXPECT_EQ(callbackStats().ReceivedCounts()["proxy.onInitSuccess"], 0);
    Frame();
    EXPECT_EQ(callbackStats().ReceivedCounts()["proxy.onInitSuccess"], 1);
    for (int level = 1; level <= 3; ++level) ASSERT_TRUE(PlayDay(level)) << level;

    int hints = 0;
    RewardIntegrator::Singleton->ShowReward("get_tips", [&] { ++hints; });
    ASSERT_TRUE(RunUntil([&] { return hints > 0; }));
    // The wait above ends at the first hint; one frame more gives a second grant the chance to
    // show up before the count is checked.
    Frame();
    EXPECT_EQ(hints, 1);

    Strings journal;
    // Each entry becomes its name followed by its parameters, such as "levelEnd level=2
    // success=true"; get_tips has none and stays a bare name.
    for (const JournalEntry& e : side->Journal().Entries()) {
        std::string text = e.name;
        for (const auto& [k, v] : e.params) text += " " + k + "=" + v;
        journal.push_back(text);
    }
    Strings expected;
    for (int level = 1; level <= 3; ++level) {
        std::string l = std::to_string(level);
        expected.insert(expected.end(), {"levelStart level=" + l, "get_tips", "stage_draw stage_level=" + l,
                                         "levelEnd level=" + l + " success=true"});
    }
    // Four lines a day and nothing else, so the rewarded hint played after the days must leave no
    // entry of its own.
    EXPECT_EQ(journal, expected);
    AndroidSideStats stats = side->Stats();
    EXPECT_EQ(stats.interstitialsShown, 3);
    EXPECT_EQ(stats.rewardsGranted, 1);
    EXPECT_EQ(prefs.GetInt(INTERSTITIAL_SHOW_COUNT_KEY, 0), 3);
    EXPECT_EQ(callbackStats().RanCounts()["interstitial.onClosed"], 3);
    EXPECT_EQ(callbackStats().RanCounts()["reward.onReward"], 1);
}

struct ForcedFailureTest : SubstituteFlowTest, ::testing::WithParamInterface<int> {};

TEST_P(ForcedFailureTest, FailedShowsStillLetTheStageGoOnAndGiveNoReward) {
    const int code = GetParam();
    StartSide({AdsModeKind::Fail, code});
    // Clears what the start logged, so the line looked for below can only come from the day played
    // here.
    runner.log().Clear();
    ASSERT_TRUE(PlayDay(4));
    EXPECT_TRUE(runner.log().Contains(code == 59   ? "iv show failed - AdIsReadyCannotShow"
                                      : code == 58 ? "iv show failed - AdIsNotReady"
                                                   : "iv show failed - AdShowFailReal"));
    int hints = 0;
    ZorvaSDKManager::Instance(world)->PlayRewardAd("get_tips", [&] { ++hints; });
    // The failure is received once but must not appear among the callbacks that ran, so the wait
    // ends on its receipt.
    ASSERT_TRUE(RunUntil([&] {
        return callbackStats().RanCounts().count("reward.onShowFail") == 0 &&
               callbackStats().ReceivedCounts()["reward.onShowFail"] == 1;
    }));
    Frame();
    EXPECT_EQ(hints, 0);
    // This is the line a skipped offer logs in the demo test below; a show that failed must not
    // log it.
    EXPECT_FALSE(runner.log().Contains("RV 奖励失败"));
}

// 58 and 59 have log lines of their own, 57 takes the remaining branch; each code runs the whole
// test on a fresh fixture.
INSTANTIATE_TEST_SUITE_P(Codes, ForcedFailureTest, ::testing::Values(57, 58, 59));

TEST_F(SubstituteFlowTest, DemoCardTakesTheFocusAndPausesAudio) {
    StartSide({AdsModeKind::Demo, 0});
    bool over = false;
    ZorvaSDKManager::Instance(world)->PlayInterstitialAd("stage_over", [&] { over = true; });
    ASSERT_TRUE(RunUntil([&] { return audio.paused(); }));
    EXPECT_EQ(side->Presentation().Current().kind, AdCardKind::Interstitial);
    EXPECT_FALSE(over);
    // 180 frames, about 3 s at 60 frames a second, leave a margin over the card's 2 s.
    ASSERT_TRUE(RunUntil([&] { return over; }, 60 * 3));  // the card closes itself after about 2 s
    EXPECT_FALSE(audio.paused());

    int hints = 0;
    ZorvaSDKManager::Instance(world)->PlayRewardAd("get_tips", [&] { ++hints; });
    // Skip acts on the card that is up, so the offer has to be showing first.
    ASSERT_TRUE(RunUntil([&] { return side->Presentation().Current().kind == AdCardKind::RewardedOffer; }));
    side->Presentation().Skip();
    ASSERT_TRUE(RunUntil([&] { return runner.log().Contains("RV 奖励失败"); }));
    EXPECT_EQ(hints, 0);
}

TEST_F(SubstituteFlowTest, AnswersFromTheSidesOwnThread) {
    StartSide({AdsModeKind::Instant, 0}, /*threaded=*/true);
    // Here the moment of the answer is up to another thread, so the test waits for it instead of
    // counting frames.
    ASSERT_TRUE(RunUntil([&] { return callbackStats().ReceivedCounts()["proxy.onInitSuccess"] == 1; }));
    for (int level = 1; level <= 3; ++level) ASSERT_TRUE(PlayDay(level)) << level;
    EXPECT_EQ(side->Stats().interstitialsShown, 3);
}

}  // namespace
}  // namespace vindrel
