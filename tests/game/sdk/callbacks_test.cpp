/*
 * Calls the ad and game proxies by their Java method names and follows each report to its end. A
 * report writes its log line inside the call, while the callback in the matching WBNSDKCallback
 * slot waits in the world's queue until the next frame. The slot is read only then, so what it
 * holds at that moment decides what runs. TakeLog returns the lines gathered so far and empties
 * the log, which lets a test check one step at a time.
 */
#include "game/sdk/android_callbacks.h"
#include "game/sdk/sdk_fixture.h"

namespace vindrel {
namespace {

using Strings = std::vector<std::string>;

// The proxies as the Java side calls them, by name, with the queue running in the world.
struct CallbacksTest : test::SdkFixture {
    // The result is dropped: the call is made so that the queue is there before the first report
    // arrives.
    CallbacksTest() { Loom::Current(world); }

    JavaObject proxy{std::make_shared<AndroidProxyCallback>(ReportRoute::Of(world))};
    JavaObject banner{std::make_shared<AndroidBannerADWBNAdCallback>(ReportRoute::Of(world))};
    JavaObject inter{std::make_shared<AndroidInterADWBNAdCallback>(ReportRoute::Of(world))};
    JavaObject reward{std::make_shared<AndroidRewardADWBNAdCallback>(ReportRoute::Of(world))};
};

// Codes 59 and 58 have texts of their own, and 57 shares its text with the unlisted 3. Whatever
// the code, the slot runs once, so a game waiting for the ad to end can go on.
TEST_F(CallbacksTest, InterstitialShowFailLogsByCodeAndGoesOnLikeAClose) {
    struct Case {
        int code;
        const char* line;
    } cases[] = {{59, "iv show failed - AdIsReadyCannotShow"},
                 {58, "iv show failed - AdIsNotReady"},
                 {57, "iv show failed - AdShowFailReal"},
                 {3, "iv show failed - AdShowFailReal"}};
    for (const Case& c : cases) {
        int runs = 0;
        WBNSDKCallback::mInterAdCallback = [&] { ++runs; };
        // Discards what the rows before have logged.
        TakeLog();
        inter.Call("onShowFail", {c.code, "no fill"});
        EXPECT_EQ(TakeLog(), (Strings{"onShowFail", c.line}));
        EXPECT_EQ(runs, 0) << "ran inside the Java call";
        runner.Frame();
        EXPECT_EQ(runs, 1) << c.code;
        // Further frames show that a report is used up once it has run.
        runner.RunFrames(3);
        EXPECT_EQ(runs, 1);
    }
}

// Four reports lead to two runs. A refused reward still reaches its slot, with false, and a failed
// show has a slot of its own, while closing and a failed load only write to the log.
TEST_F(CallbacksTest, RewardDecisionAndShowFailRunTheirOwnSlots) {
    std::vector<std::string> ran;
    WBNSDKCallback::mRewardCallback = [&](bool granted) {
        ran.push_back(granted ? "reward:true" : "reward:false");
    };
    WBNSDKCallback::mRewardShowFailedCallback = [&] { ran.push_back("showFailed"); };

    reward.Call("onReward", {"", 0, false});
    EXPECT_EQ(TakeLog(), Strings{"onReward, msg :  , code : 0 , isReward : False"});
    reward.Call("onClosed");
    reward.Call("onShowFail", {58, "not ready"});
    reward.Call("onLoadFail", {57, "no fill"});
    EXPECT_EQ(TakeLog(), (Strings{"AndroidRewardADWBNAdCallback onClosed",
                                  "AndroidRewardADWBNAdCallback onShowFail, code : 58 , msg : not ready",
                                  "AndroidRewardADWBNAdCallback onLoadFail, code : 57 , msg : no fill"}));
    runner.Frame();
    EXPECT_EQ(ran, (Strings{"reward:false", "showFailed"}));
}

TEST_F(CallbacksTest, StartAndFocusReports) {
    int starts = 0;
    std::vector<bool> focus;
    WBNSDKCallback::mInitCallback = [&] { ++starts; };
    WBNSDKCallback::mGameFocusCallback = [&](bool f) { focus.push_back(f); };
    for (const char* m : {"onInitSuccess", "onInitFail", "onPause", "onResume", "pauseGame", "resumeGame"})
        proxy.Call(m);
    EXPECT_EQ(TakeLog(),
              (Strings{"onInitSuccess", "onInitFail", "onPause", "onResume", "pauseGame", "resumeGame"}));
    runner.Frame();
    EXPECT_EQ(starts, 2);  // a failed start runs the start callback as a success does
    // Both pairs feed the same slot: onPause and pauseGame give false, onResume and resumeGame
    // give true, in the order the reports came in.
    EXPECT_EQ(focus, (std::vector<bool>{false, true, false, true}));
}

// The interstitial slot is filled so that a stray run would be counted. It must stay at 0 even for
// the banner's onClosed, which shares its name with the interstitial report that does run the
// slot.
TEST_F(CallbacksTest, OnlyLogLinesForTheOtherReports) {
    int runs = 0;
    WBNSDKCallback::mInterAdCallback = [&] { ++runs; };
    for (const char* m : {"onClicked", "onSkip", "onLoaded", "onShow"}) inter.Call(m);
    inter.Call("onLoadFail", {57, "no fill"});
    banner.Call("onLoadFail", {57, "no fill"});
    banner.Call("onShowFail", {59, "busy"});
    banner.Call("onClosed");
    EXPECT_EQ(TakeLog(), (Strings{"onClicked", "onSkip", "onLoaded", "onShow", "onLoadFail",
                                  "onLoadFail, code : 57 , msg : no fill",
                                  "onShowFail, code : 59 , msg : busy", "onClosed"}));
    runner.RunFrames(2);
    EXPECT_EQ(runs, 0);
}

TEST_F(CallbacksTest, SlotIsReadWhenTheReportRunsAndRepeatsRunItAgain) {
    std::vector<std::string> ran;
    WBNSDKCallback::mInterAdCallback = [&] { ran.push_back("first"); };
    inter.Call("onClosed");
    inter.Call("onClosed");
    // Replaced before the queue ran: both reports run the latest callback.
    WBNSDKCallback::mInterAdCallback = [&] { ran.push_back("second"); };
    runner.Frame();
    EXPECT_EQ(ran, (Strings{"second", "second"}));

    WBNSDKCallback::mInterAdCallback = nullptr;
    inter.Call("onClosed");
    runner.Frame();  // an empty slot: nothing beyond the log line
    EXPECT_EQ(ran.size(), 2u);
    // All three closes were received, but the last one found an empty slot, so only two count as
    // run.
    EXPECT_EQ(callbackStats().ReceivedCounts()["interstitial.onClosed"], 3);
    EXPECT_EQ(callbackStats().RanCounts()["interstitial.onClosed"], 2);
}

// The stage flow asks for the next interstitial from inside the callback of the last one.
TEST_F(CallbacksTest, CallbackMayReplaceItsOwnSlotWhileRunning) {
    int first = 0, second = 0;
    // The assignment replaces the slot whose callback is still running, so whatever runs a slot
    // cannot rely on the slot to keep that callback alive. The new callback must wait for the next
    // report, which is why each counter ends at 1.
    WBNSDKCallback::mInterAdCallback = [&] {
        ++first;
        WBNSDKCallback::mInterAdCallback = [&] { ++second; };
    };
    inter.Call("onClosed");
    runner.Frame();
    inter.Call("onClosed");
    runner.Frame();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace vindrel
