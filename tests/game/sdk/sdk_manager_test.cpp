/*
 * Checks the game's SDK manager from both ends: what its calls log and send to Java, and what it
 * runs when the SDK reports back. A call passes through the native facade, which logs it, to the
 * interface and on to the recording fake. For the way back, the fixture keeps the proxies that
 * Init handed to the fake; a test calls one as the SDK would and then steps frames, because the
 * report runs from the main thread's queue. The fixture has to finish InitSDK first, since the
 * proxies don't exist before it.
 */
#include "game/sdk/android_callbacks.h"
#include "game/sdk/sdk_fixture.h"
#include "game/sdk/wbn_sdk_manager.h"
#include "game/sdk/wbn_sdk_native.h"

namespace vindrel {
namespace {

using Strings = std::vector<std::string>;

struct SdkManagerTest : test::SdkFixture {
    SdkManagerTest() {
        // Registered before InitSDK, which needs the Java class to hand its proxies to.
        sdk = test::RegisterFakeSdk(runtime);
        manager = WBNSDKManager::Instance(world);
        manager->InitSDK(nullptr);
        auto callbacks = sdk->Callbacks();
        // The positions follow the order in which Init sets them: banner 0, interstitial 1, reward
        // 2, proxy 3. `at` throws if Init handed over fewer, so a broken Init fails here and not
        // later in a test.
        inter = callbacks.at(1);
        reward = callbacks.at(2);
        // Drops the calls and the log lines of InitSDK, so each test compares only what it causes
        // itself.
        sdk->Clear();
        TakeLog();
    }
    std::shared_ptr<test::FakeSdk> sdk;
    WBNSDKManager* manager = nullptr;
    JavaObject inter, reward;
};

TEST_F(SdkManagerTest, LogLinesAndJavaCalls) {
    struct Case {
        std::function<void()> call;
        // Written with "True" and "False", while the Java text below has "true" and "false" for
        // the same values.
        std::string line;
        std::string java;
    } cases[] = {
        {[&] { manager->NotifyGameEnd(7, true); }, "[WBNSDKNative] NotifyGameEnd _level : 7 , _win : True",
         "levelEnd(7,true)"},
        {[&] { manager->NotifyGameEnd("x", false); },
         "[WBNSDKNative] NotifyGameEnd _level : x , _win : False", "levelEnd(x,false)"},
        {[&] { manager->NotifyGameStart(12); }, "[WBNSDKNative] NotifyGameStart _level : 12",
         "levelStart(12)"},
        {[&] { manager->LogEvent("get_tips"); }, "[WBNSDKNative] logEvent : get_tips", "onEvent(get_tips)"},
        {[&] { manager->LogEvent("click_tips", "stage_level", std::to_string(5)); },
         "[WBNSDKNative] logEvent : click_tips , _key : stage_level , _value : 5",
         "onEvent(click_tips,stage_level,5)"},
        {[&] { manager->LogEvent("e", "a", "1", "b", "2"); },
         "[WBNSDKNative] logEvent : e , _key01 : a , _value01 : 1 , _key2 : b , _value02 : 2",
         "onEvent(e,a,1,b,2)"},
        {[&] {
             manager->LogEvent("e", StringMap{{"a", "1"}, {"b", "2"}});
         },
         "[WBNSDKNative] logEvent : e , _eventDic.count : 2", "onEvent(e,{a=1,b=2})"},
        {[&] { manager->LogRewardAdBtnShow("room_reward"); },
         "[WBNSDKNative] LogRewardAdBtnShow _pos : room_reward",
         "onEvent(ad_button_show,ad_position,room_reward)"},
        {[&] { manager->Review(); }, "[WBNSDKNative] Review", "review()"},
        {[&] { manager->OpenPrivacyURL(); }, "[WBNSDKNative] OpenPrivacyURL", "openPrivacy()"},
        {[&] { manager->OpenUserTermURL(); }, "[WBNSDKNative] OpenUserTermURL", "openAgreement()"},
        {[&] { manager->OpenPolicyPop(); }, "[WBNSDKNative] OpenPolicyPop", "openPrivacyDialog()"},
        {[&] { manager->OpenMoreGame(); }, "[WBNSDKNative] OpenMoreGame", "moreGames()"},
    };
    for (const Case& c : cases) {
        sdk->Clear();
        c.call();
        // Exactly one line for each call. For LogRewardAdBtnShow this also shows that the event it
        // sends does not add a "logEvent" line of its own.
        EXPECT_EQ(TakeLog(), Strings{c.line});
        EXPECT_EQ(sdk->Calls(), Strings{c.java});
    }
}

// Each config read logs twice: the arguments before the Java call, the result after it. The two
// ready queries log nothing, so five calls give six lines.
TEST_F(SdkManagerTest, ReadsLogTheirResultAfterTheCall) {
    EXPECT_EQ(manager->GetConfigInt("k", 5), 42);
    EXPECT_EQ(manager->GetConfigStr("k", "d"), "online");
    EXPECT_TRUE(manager->GetConfigBool("k", false));
    EXPECT_TRUE(manager->IsReadyInterstitialAd());
    EXPECT_TRUE(manager->IsReadyRewardAd());
    EXPECT_EQ(
        TakeLog(),
        (Strings{"int _key : k , _defaultValue : 5", "[WBNSDKNative] GetConfigInt tempOnline : 42",
                 "string _key : k , _defaultValue : d", "[WBNSDKNative] GetConfigStr tempOnline : online",
                 "bool _key : k , _defaultValue : False", "[WBNSDKNative] GetConfigBool tempOnline : True"}));
}

TEST_F(SdkManagerTest, TrackingEventsOnlyLeaveThroughTheNativeFacade) {
    // On the manager this call leaves neither a log line nor a Java call; the same kind of event
    // sent through the facade below leaves one of each.
    manager->LogTrackingEvent(TrackingEventType::GuildStart);
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_TRUE(sdk->Calls().empty());

    WBNSDKNative().LogTrackingEvent(TrackingEventType::GuildEnd);
    EXPECT_EQ(TakeLog(), Strings{"[WBNSDKNative] LogTrackingEvent _eventType : GuildEnd"});
    // The log has the event's name, but Java gets its number, here 1.
    EXPECT_EQ(sdk->Calls(), Strings{"LogTrackingEvent(1)"});
}

// Both requests reach Java, but there is one place for the close callback, so the later request
// overwrites the earlier one and its callback never runs.
TEST_F(SdkManagerTest, SecondInterstitialRequestReplacesTheFirstCallback) {
    std::vector<std::string> ran;
    manager->PlayInterstitialAd(
        "stage_over", [&] { ran.push_back("first"); }, IVADType::IV1);
    manager->PlayInterstitialAd(
        "stage_over", [&] { ran.push_back("second"); }, IVADType::IV1);
    EXPECT_EQ(sdk->Calls(),
              (Strings{"showInterstitialAd(stage_over,0)", "showInterstitialAd(stage_over,0)"}));
    // A single report for two requests. `Call` only queues it, so the frames below are needed
    // before the callback can run.
    inter.Call("onClosed");
    runner.RunFrames(3);
    EXPECT_EQ(ran, Strings{"second"});
}

TEST_F(SdkManagerTest, RewardedRequestWithoutFailCallbackThatFailsRunsNothing) {
    int rewards = 0;
    // The request names no number, yet Java gets -1 as second argument: it is filled in on the way
    // down.
    manager->PlayRewardAd(
        "get_tips", [&](bool) { ++rewards; }, nullptr);
    EXPECT_EQ(sdk->Calls(), Strings{"showRewardAd(get_tips,-1)"});
    // The failure report must cope with the null callback and must not fall back to the reward
    // callback, which the counter below would show.
    reward.Call("onShowFail", {58, "not ready"});
    runner.RunFrames(2);
    EXPECT_EQ(rewards, 0);

    sdk->Clear();
    // Both callbacks may be null. The map selects the Java overload with three arguments.
    WBNSDKNative().PlayRewardAd("pen_store", nullptr, nullptr, StringMap{{"pen", "3"}});
    EXPECT_EQ(sdk->Calls(), Strings{"showRewardAd(pen_store,-1,{pen=3})"});
}

TEST_F(SdkManagerTest, ManagerIsOneKeptObjectPerWorld) {
    // A second `Instance` on the same World gives the pointer the fixture got, not a new
    // component.
    EXPECT_EQ(WBNSDKManager::Instance(world), manager);
    EXPECT_EQ(manager->gameObject().name(), "vindrel::WBNSDKManager");
    runner.Frame();
    // Nothing in this test or its fixture calls `Loom::Current`, so the queue was brought up by
    // the manager's side.
    EXPECT_TRUE(Loom::Initialized(world));  // the queue for the SDK's reports runs in this world
}

}  // namespace
}  // namespace vindrel
