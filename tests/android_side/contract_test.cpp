// The callback contract of the substitute SDK in each of its modes, driven through the bridge
// exactly as the game drives it.
#include "android_side/side_fixture.h"

namespace vindrel::test {
namespace {

// GoogleTest builds a new fixture object for each test, so state held in its members does not pass
// from one test to the next.
class ContractTest : public SideFixture {};

// Overloads have rows of their own because a call is matched by its argument types as well as its
// name: showRewardAd, for example, is tried with and without the map. Only the lookup and the call
// itself are checked here, not the answers.
TEST_F(ContractTest, EveryMethodOfTheJavaContractExists) {
    Start(Unpaced({AdsModeKind::Instant, 0}));
    JavaObject map = runtime.NewObject("java.util.HashMap");
    map.Call("put", {"k", "v"});
    // This proxy implements the interface that setVideoAdCallback takes. The same object serves
    // below as the wrong type for setRewardAdCallback.
    auto ad = JavaObject(std::make_shared<RecordingProxy>(WBN_AD_CALLBACK_INTERFACE, "video", recorder));
    struct Call {
        const char* method;
        JavaArgs args;
        JavaKind result;
    };
    const std::vector<Call> calls = {
        {"showBannerAd", {0}, JavaKind::Void},
        {"showInterstitialAd", {}, JavaKind::Void},
        {"showInterstitialAd", {"pos", 0}, JavaKind::Void},
        {"showRewardAd", {"pos", -1}, JavaKind::Void},
        {"showRewardAd", {"pos", -1, map}, JavaKind::Void},
        {"showVideoAd", {"pos", -1}, JavaKind::Void},
        {"isBannerAdReady", {}, JavaKind::Boolean},
        {"isInterstitialAdReady", {}, JavaKind::Boolean},
        {"isRewardAdReady", {}, JavaKind::Boolean},
        {"isVideoAdReady", {}, JavaKind::Boolean},
        {"setVideoAdCallback", {ad}, JavaKind::Void},
        {"loadInterstitialAD", {}, JavaKind::Void},
        {"loadRewardAD", {}, JavaKind::Void},
        {"loadVideoAD", {}, JavaKind::Void},
        {"onEvent", {"e"}, JavaKind::Void},
        {"onEvent", {"e", "k", "v"}, JavaKind::Void},
        {"onEvent", {"e", "k1", "v1", "k2", "v2"}, JavaKind::Void},
        {"onEvent", {"e", map}, JavaKind::Void},
        {"levelStart", {"1"}, JavaKind::Void},
        {"levelEnd", {"1", true}, JavaKind::Void},
        {"LogTrackingEvent", {0}, JavaKind::Void},
        {"getConfigInt", {"k", 1}, JavaKind::Int},
        {"getConfigString", {"k", "d"}, JavaKind::String},
        {"getConfigBool", {"k", true}, JavaKind::Boolean},
        {"review", {}, JavaKind::Void},
        {"openPrivacy", {}, JavaKind::Void},
        {"openAgreement", {}, JavaKind::Void},
        {"openPrivacyDialog", {}, JavaKind::Void},
        {"moreGames", {}, JavaKind::Void},
        {"shake", {std::vector<int>{100, 50}}, JavaKind::Void},
        {"shake", {2, std::vector<int>{100}}, JavaKind::Void},
        {"cancelShake", {}, JavaKind::Void},
        {"dialogTips", {"title"}, JavaKind::Void},
        {"openUrlBrowser", {"https://example.org/"}, JavaKind::Void},
        {"openWebUrl", {"https://example.org/"}, JavaKind::Void},
        {"toast", {}, JavaKind::Void},
        {"pushMsg", {}, JavaKind::Void},
    };
    for (const Call& c : calls) {
        // The descriptor in the failure message tells overloads of one name apart.
        EXPECT_NO_THROW(jo.Invoke(c.method, c.args, c.result)) << c.method << c.args.Descriptor();
    }
    // Not in the contract: the content of dialogTips and toast is not passed.
    EXPECT_THROW(jo.Call("dialogTips", {"t", "c"}), JavaException);
    EXPECT_THROW(jo.Call("toast", {"c"}), JavaException);
    // A callback of the wrong interface is refused like a wrong Java type.
    EXPECT_THROW(jo.Call("setRewardAdCallback", {ad}), JavaException);
    // init needs a real proxy, whereas setInterstitalAdCallback accepts an empty object as "no
    // callback".
    EXPECT_THROW(jo.Call("init", {JavaObject()}), JavaException);
}

TEST_F(ContractTest, AnswersComeLaterNeverInsideTheCall) {
    // The test calls init itself, so that the answer to init is also among those that have to
    // wait.
    Start(Unpaced({AdsModeKind::Instant, 0}), /*init=*/false);
    jo.Call("init", {proxy});
    ShowInterstitial();
    ShowReward();
    // Three requests are pending, yet nothing has reached the game. Callbacks run only when the
    // executor is pumped, so game code is not re-entered from its own call.
    EXPECT_TRUE(recorder.Names().empty());
    // Answers keep the order of the requests, and each request's callbacks stay together.
    EXPECT_EQ(Pump(), (Names{"proxy.onInitSuccess", "interstitial.onShow", "interstitial.onClosed",
                             "reward.onShow", "reward.onReward", "reward.onClosed"}));
}

TEST_F(ContractTest, InstantModeShowsAndGrantsAndCountsTheShows) {
    Start(Unpaced({AdsModeKind::Instant, 0}));
    ShowInterstitial();
    ShowInterstitial();  // a second request before the first is answered gets its own answer
    EXPECT_EQ(Pump(), (Names{"interstitial.onShow", "interstitial.onClosed", "interstitial.onShow",
                             "interstitial.onClosed"}));
    ShowReward();
    // RunDue leaves the calls in the recorder with their arguments, where Pump hands back names
    // only. The Pump above has already emptied the recorder, so index 0 is onShow and index 1 is
    // onReward.
    executor.RunDue();
    EXPECT_EQ(recorder.Calls().at(1).args, (std::vector<std::string>{"instant", "0", "true"}));
    EXPECT_EQ(prefs.GetInt(INTERSTITIAL_SHOW_COUNT_KEY), 2);
    EXPECT_EQ(prefs.GetInt(VIDEO_SHOW_COUNT_KEY), 1);
    // Two interstitials and one reward make three shows, so at least three saves; further saves
    // are allowed.
    EXPECT_GE(prefs.SaveCount(), 3);
    EXPECT_TRUE(jo.CallBool("isInterstitialAdReady"));
    EXPECT_TRUE(jo.CallBool("isRewardAdReady"));
    // A shown reward raises the video counter, but isVideoAdReady answers for a separate kind of
    // ad and stays false.
    EXPECT_FALSE(jo.CallBool("isVideoAdReady"));
}

// The parameter is the failure code that the mode is forced to answer with.
class FailModeTest : public SideFixture, public ::testing::WithParamInterface<int> {};

TEST_P(FailModeTest, AnswersEachRequestWithItsCode) {
    const int code = GetParam();
    Start(Unpaced({AdsModeKind::Fail, code}));
    ShowInterstitial();
    ShowReward();
    executor.RunDue();
    std::vector<Received> got = recorder.Calls();
    // This has to be an ASSERT: the lines below index both entries and would read past the end if
    // an answer were missing.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].name, "interstitial.onShowFail");
    EXPECT_EQ(got[1].name, "reward.onShowFail");
    EXPECT_EQ(got[0].args[0], std::to_string(code));
    EXPECT_EQ(got[1].args[0], std::to_string(code));
    EXPECT_EQ(got[0].args[1], AdShowFailName(code) + ": forced by --ads");
    // Only the not-ready code makes the readiness query say no. With the other two the ad claims
    // to be ready and then fails when shown.
    EXPECT_EQ(jo.CallBool("isInterstitialAdReady"), code != AD_IS_NOT_READY);
    // A failed show must leave both saved counters untouched.
    EXPECT_EQ(prefs.GetInt(INTERSTITIAL_SHOW_COUNT_KEY) + prefs.GetInt(VIDEO_SHOW_COUNT_KEY), 0);
}

INSTANTIATE_TEST_SUITE_P(Codes, FailModeTest,
                         ::testing::Values(AD_SHOW_FAIL_REAL, AD_IS_NOT_READY, AD_IS_READY_CANNOT_SHOW));

TEST_F(ContractTest, RequestsBeforeInitOrWithoutCallbackAreHandled) {
    // The callbacks are set but init has not been called, so even instant mode has to refuse.
    Start(Unpaced({AdsModeKind::Instant, 0}), /*init=*/false);
    EXPECT_FALSE(jo.CallBool("isInterstitialAdReady"));
    ShowInterstitial();
    ShowReward();
    executor.RunDue();
    std::vector<Received> got = recorder.Calls();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].name, "interstitial.onShowFail");
    // The early request fails through the normal onShowFail path with code 58, so the game needs
    // no special case for it.
    EXPECT_EQ(got[0].args[0], "58");
    EXPECT_EQ(got[1].name, "reward.onShowFail");

    // No callback to answer: nothing can be called, the drop is logged.
    jo.Call("setInterstitalAdCallback", {JavaObject()});
    // The log is checked without running the executor, so the drop is reported during the call
    // itself.
    ShowInterstitial("no_cb");
    EXPECT_TRUE(log.Contains(
        "[WBNProxyJava] showInterstitialAd('no_cb'): no interstitial callback set; request dropped"));
}

// Both pacing rules are followed along one timeline. Level 2 is below 3, so the first request is
// skipped. Level 3 shows an ad at 0 s. At 10 s level 4 is allowed but the interval is not over, so
// that request is skipped. At 30 s the next one is shown.
TEST_F(ContractTest, InterstitialsArePacedByLevelAndInterval) {
    AndroidSideOptions o;
    o.defaults.interstitialFirstLevel = 3;
    o.defaults.interstitialMinIntervalSeconds = 30;
    Start(o);
    jo.Call("levelStart", {"2"});
    ShowInterstitial();
    // A paced request gets onClosed without onShow, so a game waiting for the close can go on.
    EXPECT_EQ(Pump(), Names{"interstitial.onClosed"});  // skipped, still answered at once
    EXPECT_TRUE(
        log.Contains("[WBNProxyJava] showInterstitialAd('stage_over'): skipped, level 2 is before level 3"));

    jo.Call("levelStart", {"3"});
    ShowInterstitial();
    EXPECT_EQ(Pump(), (Names{"interstitial.onShow", "interstitial.onClosed"}));
    Pump(10);
    jo.Call("levelStart", {"4"});
    ShowInterstitial();
    EXPECT_EQ(Pump(), Names{"interstitial.onClosed"});
    // 10 + 20 gives exactly 30 seconds, so the limit itself already allows a show. The time counts
    // from the last shown ad; the request skipped at 10 s did not restart it.
    Pump(20);
    ShowInterstitial();
    EXPECT_EQ(Pump(), (Names{"interstitial.onShow", "interstitial.onClosed"}));
    // A level text that is not a number keeps the level for pacing.
    jo.Call("levelStart", {"boss"});
    EXPECT_TRUE(log.Contains(
        "[WBNProxyJava] levelStart('boss'): not a level number; interstitial pacing keeps its level"));

    AndroidSideStats s = side->Stats();
    // Each request is either shown or paced: 4 = 2 + 2. The saved counter below follows only the
    // shown ones.
    EXPECT_EQ(s.interstitialRequests, 4);
    EXPECT_EQ(s.interstitialsShown, 2);
    EXPECT_EQ(s.interstitialsPaced, 2);
    EXPECT_EQ(prefs.GetInt(INTERSTITIAL_SHOW_COUNT_KEY), 2);
    // Rewarded videos are never paced.
    jo.Call("levelStart", {"1"});
    // Level 1 is below the first allowed level and an interstitial was shown a moment ago, so
    // either rule would have stopped an interstitial here.
    ShowReward();
    EXPECT_EQ(Pump(), (Names{"reward.onShow", "reward.onReward", "reward.onClosed"}));
}

TEST_F(ContractTest, DemoInterstitialShowsACardThatClosesItselfOrOnClose) {
    Start(Unpaced({AdsModeKind::Demo, 0}));
    AdPresentation& card = side->Presentation();
    ShowInterstitial();
    ShowInterstitial("second");  // while the card is up: fails, the first still closes once
    // The game is paused before onShow arrives. The onShowFail belongs to the second request, and
    // the checks below find the first card still in place.
    EXPECT_EQ(Pump(), (Names{"proxy.onPause", "interstitial.onShow", "interstitial.onShowFail"}));
    EXPECT_EQ(card.Current().kind, AdCardKind::Interstitial);
    EXPECT_EQ(card.Current().position, "stage_over");
    EXPECT_DOUBLE_EQ(card.Current().remainingSeconds, 2.0);
    // Watch applies to a rewarded offer, so an interstitial card refuses it.
    EXPECT_FALSE(card.Watch());
    EXPECT_TRUE(Pump(1.5).empty());
    EXPECT_DOUBLE_EQ(card.Current().remainingSeconds, 0.5);
    // 1.5 + 0.5 reaches the card's 2 seconds. The game is resumed before it hears onClosed.
    EXPECT_EQ(Pump(0.5), (Names{"proxy.onResume", "interstitial.onClosed"}));
    EXPECT_EQ(card.Current().kind, AdCardKind::None);
    EXPECT_FALSE(card.Close());

    ShowInterstitial();
    Pump();
    EXPECT_TRUE(card.Close());
    // Only the first Close succeeds, so a double tap cannot produce a second onClosed.
    EXPECT_FALSE(card.Close());
    EXPECT_EQ(Pump(), (Names{"proxy.onResume", "interstitial.onClosed"}));
    EXPECT_TRUE(Pump(5).empty());  // the card's own timer finds it closed
    // Three requests were made but two cards were shown; the one that failed is not counted.
    EXPECT_EQ(prefs.GetInt(INTERSTITIAL_SHOW_COUNT_KEY), 2);
}

// All four cases share one fixture, so each must leave no card and no recorded call behind for the
// next. They differ only in what the player does once the offer is up.
TEST_F(ContractTest, DemoRewardedVideoIsGrantedOnlyWhenWatched) {
    Start(Unpaced({AdsModeKind::Demo, 0}));
    AdPresentation& card = side->Presentation();
    struct Case {
        const char* name;
        // Runs while the offer card is showing and stands for the player's input.
        std::function<void()> play;
        const char* granted;
    };
    const Case cases[] = {
        {"watch",
         [&] {
             EXPECT_TRUE(card.Watch());
             // The video lasts 3 seconds: at 2.5 it is still playing, and the next 0.5 finishes it
             // and grants the reward without a Close.
             executor.Advance(2.5);
             EXPECT_EQ(card.Current().kind, AdCardKind::RewardedPlaying);
             executor.Advance(0.5);
         },
         "true"},
        {"skip", [&] { EXPECT_TRUE(card.Skip()); }, "false"},
        {"skip while playing",
         [&] {
             card.Watch();
             executor.Advance(1);
             EXPECT_TRUE(card.Skip());
         },
         "false"},
        {"close", [&] { EXPECT_TRUE(card.Close()); }, "false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowReward();
        EXPECT_EQ(Pump(), (Names{"proxy.onPause", "reward.onShow"}));
        EXPECT_EQ(card.Current().kind, AdCardKind::RewardedOffer);
        c.play();
        // Delivers what the player's action has queued. The time steps inside play may have
        // delivered some of it already, so the calls are read only after this.
        executor.RunDue();
        std::vector<Received> got = recorder.Calls();
        recorder.Clear();
        ASSERT_EQ(got.size(), 3u);
        EXPECT_EQ(got[0].name, "reward.onReward");
        // onReward arrives for a refusal too. The third argument carries the result, so the game
        // must read it and not take the call itself as a grant.
        EXPECT_EQ(got[0].args[2], c.granted);
        EXPECT_EQ(got[1].name, "proxy.onResume");
        EXPECT_EQ(got[2].name, "reward.onClosed");
        EXPECT_EQ(card.Current().kind, AdCardKind::None);
        // 5 seconds outlast the 3 second video, so a timer left over from a skipped one would show
        // up here as an extra callback.
        EXPECT_TRUE(Pump(5).empty());
    }
    AndroidSideStats s = side->Stats();
    EXPECT_EQ(s.rewardsGranted, 1);
    // Skipping the offer, skipping during playback and closing each count as a refusal.
    EXPECT_EQ(s.rewardsRefused, 3);
    // One grant and three refusals make four deliveries.
    EXPECT_EQ(side->CallbackCounts()["reward.onReward"], 4);
}

TEST_F(ContractTest, AFailingGameCallbackIsLoggedAndTheOthersStillArrive) {
    class Broken final : public JavaProxy {
      public:
        Broken() : JavaProxy(WBN_AD_CALLBACK_INTERFACE) {
            // A C++ exception stands in for an error in the game's handler; the log reports it as
            // a java.lang.RuntimeException.
            Define("onShow", "()V", [](const JavaArgs&) { throw std::runtime_error("game bug"); });
        }
    };
    Start(Unpaced({AdsModeKind::Instant, 0}));
    // Replaces the interstitial callback with the broken one before the request is made.
    jo.Call("setInterstitalAdCallback", {JavaObject(std::make_shared<Broken>())});
    ShowInterstitial();
    Pump();
    EXPECT_TRUE(log.Contains(
        "[WBNProxyJava] callback interstitial.onShow failed: java.lang.RuntimeException: game bug"));
    // onClosed is not defined by the broken proxy: its failure is logged too.
    EXPECT_EQ(side->CallbackCounts()["interstitial.onClosed"], 1);
}

TEST_F(ContractTest, RegisteringTwiceIsRefused) {
    Start(Unpaced({AdsModeKind::Instant, 0}));
    AndroidSideOptions o;
    // The second attempt brings its own options, so they need the fixture's log for the refusal to
    // be visible to the test.
    o.log = &log;
    o.executor = &executor;
    // Refusal is reported by a null result and a log line, not by an exception, so a caller has to
    // check the pointer.
    EXPECT_EQ(RegisterAndroidSide(runtime, prefs, o), nullptr);
    EXPECT_TRUE(log.Contains(
        "[WBNProxyJava] RegisterAndroidSide: the runtime already has com.zorva.wbn.WBNProxyJava"));
}

}  // namespace
}  // namespace vindrel::test
