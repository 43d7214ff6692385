/*
 * Drives a game world's ad objects against a recording fake of the Java SDK. A test makes a
 * request through a C++ object, compares the recorded calls, then plays the SDK's answer through a
 * Java proxy and runs a frame before checking the effect. StartScene has to come before any use of
 * the proxies, because it fills them from the callbacks registered during the manager's first
 * frame. The retry and reload tests replace the real manager with a counting one, so the base
 * class logic can be timed by itself. The table of ad unit ids is checked alone, without a world.
 */
#include "game/ads/ad_units.h"
#include "game/ads/audio_adaper.h"
#include "game/ads/interface_adapter.h"
#include "game/ads/max_manager.h"
#include "game/ads/reward_integrator.h"
#include "game/ads/zorva_sdk_manager.h"
#include "game/sdk/sdk_fixture.h"

namespace vindrel {
namespace {

using Strings = std::vector<std::string>;

// The game scene's ad objects over the recording Java side; the proxies stand for its reports.
struct AdsTest : test::SdkFixture {
    // Registered in the constructor, so the fake is in place before a test body creates the
    // manager that calls it.
    AdsTest() { sdk = test::RegisterFakeSdk(runtime); }

    // Adds the mediation manager and runs the frame that activates it.
    MaxManager& StartScene() {
        auto& max = world.CreateObject("MaxManager").AddComponent<MaxManager>();
        runner.Frame();
        auto callbacks = sdk->Callbacks();
        EXPECT_EQ(callbacks.size(), 4u);
        // EXPECT_EQ does not leave the function, and ASSERT_EQ cannot be used in one that returns
        // a value, so this guard keeps a short list from being indexed past its end.
        if (callbacks.size() == 4) {
            inter = callbacks[1];
            reward = callbacks[2];
            proxy = callbacks[3];
        }
        // Later tests compare the whole call list, so what startup recorded is dropped first.
        sdk->Clear();
        return max;
    }

    std::shared_ptr<test::FakeSdk> sdk;
    // Empty until StartScene fills them by registration order: inter takes the close and show-fail
    // reports of interstitials, reward those of reward ads, proxy the pause and resume reports.
    JavaObject inter, reward, proxy;
};

TEST_F(AdsTest, MediationManagerStartsTheSdkOnFirstActivation) {
    MaxManager& max = StartScene();
    Strings lines = runner.log().Texts();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "init ----- 02"), lines.end());
    EXPECT_EQ(lines.back(), "Start IAdManager");
    EXPECT_EQ(max.gameObject().parent(), nullptr);
    EXPECT_EQ(IAdManager::Instance(world), &max);
    EXPECT_TRUE(max.IsInterstitialReady());  // the publisher SDK's answer
    EXPECT_EQ(sdk->Calls(), Strings{"isInterstitialAdReady()"});

    // With no rewarded ad ready, the first action runs inside ShowReward itself: no frame passes
    // before the count is 1. The showing flag is not left set by the refused request.
    int notReady = 0, debug = 0;
    max.ShowReward([&] { ++notReady; }, [&] { ++debug; }, 0);
    EXPECT_EQ(notReady, 1);
    EXPECT_EQ(debug, 0);
    EXPECT_FALSE(max.IsShowingVideoAd());
}

TEST_F(AdsTest, FocusChangesPauseAndResumeAllAudio) {
    StartScene();
    proxy.Call("onPause");
    runner.Frame();
    EXPECT_TRUE(audio.paused());
    proxy.Call("onResume");
    runner.Frame();
    EXPECT_FALSE(audio.paused());
    // Both reports arrive before one frame. The list below ends in true, false, so they are
    // applied one by one in order and not merged into the final state.
    proxy.Call("pauseGame");
    proxy.Call("resumeGame");
    runner.Frame();
    EXPECT_EQ(audio.changes, (std::vector<bool>{true, false, true, false}));
}

// The adaper reaches the audio service of the current World at each call: installed, every
// call lands there; with none (removed, or another World current) the calls do nothing.
TEST_F(AdsTest, AudioAdaperWithoutAudioServiceDoesNothing) {
    // Pause records true, while Reset and SetGameSound each record false, which gives the four
    // entries expected below.
    AudioAdaper::Pause();
    AudioAdaper::Reset();
    AudioAdaper::Pause();
    AudioAdaper::SetGameSound();
    EXPECT_EQ(audio.changes, (std::vector<bool>{true, false, true, false}));
    audio.changes.clear();
    world.services().audio = nullptr;
    AudioAdaper::Pause();
    AudioAdaper::SetGameSound();
    {
        ManualClock clock;
        World other(clock);
        other.services().audio = nullptr;
        // Makes the other World current until the block ends, after which the fixture's World is
        // current again.
        World::CurrentScope scope(other);
        AudioAdaper::Pause();
    }
    EXPECT_TRUE(audio.changes.empty());
    world.services().audio = &audio;
    // Exactly one entry follows, so the calls made while no service was installed were dropped and
    // not kept for later.
    AudioAdaper::Pause();
    EXPECT_EQ(audio.changes, std::vector<bool>{true});
}

TEST_F(AdsTest, InterstitialGoesOnAfterCloseOrFailedShow) {
    StartScene();
    int over = 0;
    ZorvaSDKManager* facade = ZorvaSDKManager::Instance(world);
    facade->PlayInterstitialAd("stage_over", [&] { ++over; });
    EXPECT_EQ(sdk->Calls(), Strings{"showInterstitialAd(stage_over,0)"});
    EXPECT_TRUE(runner.log().Contains("PlayInterstitialAd"));
    runner.RunFrames(3);
    EXPECT_EQ(over, 0);  // the next stage waits for the SDK's report
    inter.Call("onClosed");
    runner.Frame();
    EXPECT_EQ(over, 1);
    facade->PlayInterstitialAd("stage_over", [&] { ++over; });
    // A failed show counts like a close: the completion runs and takes the count from 1 to 2, so
    // the game goes on without an ad.
    inter.Call("onShowFail", {57, "failed"});
    runner.Frame();
    EXPECT_EQ(over, 2);
}

TEST_F(AdsTest, RewardRunsTheCompletionOnlyWhenGranted) {
    StartScene();
    ZorvaSDKManager* facade = ZorvaSDKManager::Instance(world);
    int completed = 0;
    facade->PlayRewardAd("get_tips", [&] { ++completed; });
    EXPECT_EQ(sdk->Calls(), Strings{"showRewardAd(get_tips,-1)"});
    // The last argument says whether the reward was granted. With false the failure is logged and
    // the completion does not run.
    reward.Call("onReward", {"skipped", 0, false});
    runner.Frame();
    EXPECT_TRUE(runner.log().Contains("RV 奖励失败"));
    EXPECT_EQ(completed, 0);

    // No new request is made after the refused report, so the completion stored by PlayRewardAd
    // must outlive it to run here.
    reward.Call("onReward", {"watched", 0, true});
    runner.Frame();
    EXPECT_EQ(runner.log().Count("RV 得到奖励"), 1);
    EXPECT_EQ(completed, 1);

    reward.Call("onShowFail", {58, "not ready"});  // the facade stores no fail callback
    runner.Frame();
    EXPECT_EQ(completed, 1);

    // A null completion is accepted: the granted reward is still logged, taking the count from 1
    // to 2, and nothing else has to run.
    facade->PlayRewardAd("pen_store", nullptr);  // an absent completion
    reward.Call("onReward", {"watched", 0, true});
    runner.Frame();
    EXPECT_EQ(runner.log().Count("RV 得到奖励"), 2);
}

// The integrator holds one completion at a time, so a second request replaces the first. The
// single report then runs "second", and "first" is dropped without being called.
TEST_F(AdsTest, TwoTapsBeforeTheAnswerRunOnlyTheSecondCompletion) {
    StartScene();
    auto& integrator = world.CreateObject("RewardIntegrator").AddComponent<RewardIntegrator>();
    ASSERT_EQ(RewardIntegrator::Singleton.get(), &integrator);
    Strings ran;
    RewardIntegrator::Singleton->ShowReward("get_tips", [&] { ran.push_back("first"); });
    RewardIntegrator::Singleton->ShowReward("get_tips", [&] { ran.push_back("second"); });
    reward.Call("onReward", {"watched", 0, true});
    runner.Frame();
    EXPECT_EQ(ran, Strings{"second"});
}

TEST_F(AdsTest, OwnSingletonsKeepTheFirstAndSurviveSceneLoads) {
    // The next scene builds nothing but a Canvas, so an ad object found after the load has
    // survived it and was not created anew.
    world.RegisterScene("Next", [](World& w) { w.CreateObject("Canvas"); });
    auto& max = world.CreateObject("MaxManager").AddComponent<MaxManager>();
    auto& first = world.CreateObject("Rewards").AddComponent<RewardIntegrator>();
    auto& adapter = world.CreateObject("Adapter").AddComponent<InterfaceAdapter>();
    // Set before the first frame, so the manager is already wired when the adapter becomes active.
    adapter._iAM = Ref<IAdManager>(&max);
    world.CreateObject("Rewards2").AddComponent<RewardIntegrator>();
    runner.Frame();
    EXPECT_TRUE(runner.log().Contains("ad: MaxManager (MaxManager)"));
    EXPECT_EQ(InterfaceAdapter::Singleton->AdManager(), &max);
    EXPECT_EQ(world.FindObject("Rewards2"), nullptr);  // the duplicate removed itself

    world.LoadScene("Next");
    runner.Frame();
    EXPECT_EQ(RewardIntegrator::Singleton.get(), &first);
    EXPECT_EQ(IAdManager::Instance(world), &max);
    EXPECT_TRUE(InterfaceAdapter::Singleton);
}

TEST_F(AdsTest, WaitingRoutineWithMaxManagerRunsTheNotReadyAction) {
    auto& max = world.CreateObject("MaxManager").AddComponent<MaxManager>();
    auto& adapter = world.CreateObject("Adapter").AddComponent<InterfaceAdapter>();
    adapter._iAM = Ref<IAdManager>(&max);
    auto& integrator = world.CreateObject("Rewards").AddComponent<RewardIntegrator>();
    runner.Frame();
    int runs = 0;
    // StartCoroutine runs the routine up to its first wait at once, which is why the count is 1
    // before a frame has passed.
    integrator.StartCoroutine(integrator._DoOnReceiveReward([&] { ++runs; }));
    EXPECT_EQ(runs, 1);  // the not-ready action; the routine itself keeps waiting
    runner.RunFrames(5);
    EXPECT_EQ(runs, 1);
}

TEST(AdUnitsTest, Tests) {
    AdUnits empty;
    EXPECT_FALSE(empty.HasInterstitial());
    EXPECT_FALSE(empty.HasBanner());
    EXPECT_FALSE(empty.HasRewared(0));
    // The list has two entries: index 0 has a usable id, index 1 is in range but has none, and 3
    // and -1 are out of range. HasRewared answers false for the last three without failing.
    AdUnits units("", std::vector<std::string>{"r0", ""}, "b");
    EXPECT_FALSE(units.HasInterstitial());
    EXPECT_TRUE(units.HasBanner());
    EXPECT_TRUE(units.HasRewared(0));
    EXPECT_FALSE(units.HasRewared(1));  // an empty id
    EXPECT_FALSE(units.HasRewared(3));  // past the end
    EXPECT_FALSE(units.HasRewared(-1));
    EXPECT_EQ(units.Rewarded(0), "r0");
    EXPECT_EQ(units.Rewarded(1), std::nullopt);
    // An absent reward list reads as an empty one, so callers can loop over Rewards() without a
    // check.
    EXPECT_TRUE(AdUnits("i", std::nullopt, "").Rewards().empty());
}

// A mediation manager that counts the service calls the base logic makes.
class CountingAdManager final : public IAdManager {
  public:
    // The gap at index 1 shows that loading all units skips an entry without an id.
    AdUnits units{"inter-1", std::vector<std::string>{"rv-0", "", "rv-2"}, ""};
    int interstitialLoads = 0;
    Strings rewardedLoads;

    // Both platforms share one table, so the tests do not depend on which one the base class asks
    // for.
    const AdUnits& AndroidAdUnits() const override { return units; }
    const AdUnits& IOSAdUnits() const override { return units; }
    void Initialize() override {}
    bool IsInterstitialReady() override { return false; }
    // Constantly ready, so ShowReward takes the showing path and not the not-ready action.
    // ShowRewardedAd does nothing, which leaves it to the test to send the reports.
    bool IsRewardedAdReady(int) override { return true; }
    void ShowRewardedAd(int) override {}
    void ShowBannerAd() override {}
    void AddOnInterstitialLoadedEventListener(AdListener) override {}
    void AddOnInterstitialFailedEventListener(AdListener) override {}
    void AddOnInterstitialFailedToDisplayEventListener(AdListener) override {}
    void AddOnInterstitialDismissedEventListener(AdListener) override {}
    void AddOnRewardedAdLoadedEventListener(AdListener, int) override {}
    void AddOnRewardedAdFailedEventListener(AdListener, int) override {}
    void AddOnRewardedAdFailedToDisplayEventListener(AdListener, int) override {}
    void AddOnRewardedAdDisplayedEventListener(AdListener, int) override {}
    void AddOnRewardedAdClickedEventListener(AdListener, int) override {}
    void AddOnRewardedAdDismissedEventListener(AdListener, int) override {}
    void AddOnRewardedAdReceivedRewardEventListener(AdListener, int) override {}
    void AddOnBannerAdLoadedEventListener(AdListener) override {}
    void AddOnBannerAdFailedToLoadEventListener(AdListener) override {}
    void AddOnBannerAdOpenedEventListener(AdListener) override {}
    void AddOnBannerAdClosedEventListener(AdListener) override {}

  protected:
    void _ShowInterstitial() override {}
    void _InitializeInterstitialAds() override {}
    void _LoadInterstitial() override { ++interstitialLoads; }
    void _InitializeRewardedAds() override {}
    // Loads by index are stored as "#0" and loads by id as the bare id, so one list tells which
    // overload was called.
    void _LoadRewardedAd(int index) override { rewardedLoads.push_back("#" + std::to_string(index)); }
    void _LoadRewardedAd(const std::string& id) override { rewardedLoads.push_back(id); }
    void _InitializeBannerAds() override {}
};

TEST_F(AdsTest, FailedInterstitialLoadsRetryThreeSecondsAfterEachReport) {
    auto& m = world.CreateObject("Ads").AddComponent<CountingAdManager>();
    runner.Frame();
    // The wait is the same after each failure: at 2.9 seconds the load is still missing, at 3.1 it
    // has been made. Each round outlasts its own wait, so no two retries overlap.
    for (int i = 1; i <= 3; ++i) {
        m.OnInterstitialFailedEvent({}, {});
        runner.RunSeconds(2.9);
        EXPECT_EQ(m.interstitialLoads, i - 1);
        runner.RunSeconds(0.2);
        EXPECT_EQ(m.interstitialLoads, i);
    }
    // The getters return a reference to this field, so the new table is seen without creating the
    // component again.
    m.units = AdUnits("", std::nullopt, "");
    m.LoadInterstitial();  // no interstitial id: nothing
    EXPECT_EQ(m.interstitialLoads, 3);
}

TEST_F(AdsTest, RewardedReportsClearTheShowingFlagAndReloadTheirUnit) {
    auto& m = world.CreateObject("Ads").AddComponent<CountingAdManager>();
    runner.Frame();
    m.LoadRewardedAd();
    EXPECT_EQ(m.rewardedLoads, (Strings{"#0", "#2"}));
    m.rewardedLoads.clear();

    m.ShowReward(nullptr, nullptr, 0);
    EXPECT_TRUE(m.IsShowingVideoAd());
    // The flag clears inside the call, but the reload waits for the next frame, so the list is
    // still empty right after it.
    m.OnRewardedAdDismissedEvent("rv-0", {});
    EXPECT_FALSE(m.IsShowingVideoAd());
    EXPECT_TRUE(m.rewardedLoads.empty());
    runner.Frame();
    EXPECT_EQ(m.rewardedLoads, Strings{"rv-0"});

    // A failed load waits about three seconds, unlike the next-frame reload after a dismissal, and
    // asks again for the failed unit alone.
    m.OnRewardedAdFailedEvent("rv-2", {});
    runner.RunSeconds(2.9);
    EXPECT_EQ(m.rewardedLoads.size(), 1u);
    runner.RunSeconds(0.2);
    EXPECT_EQ(m.rewardedLoads, (Strings{"rv-0", "rv-2"}));
}

}  // namespace
}  // namespace vindrel
