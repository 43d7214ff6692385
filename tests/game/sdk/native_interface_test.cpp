/*
 * Drives the C++ bridge to the publisher SDK and checks what arrives on the Java side. A call on
 * `WBNNativeInterface::Instance()` goes to a method of the registered fake, which writes it down
 * as text such as "levelEnd(7,true)"; the tests compare that text, the log lines and the answers.
 * The interface is made on first use in the current World, so the fake has to be registered before
 * the first `Instance()` that should succeed. Faults are set up through the fake's lists of
 * missing and throwing methods, by taking the Java runtime away, or by a failing `getInstance`.
 * The last test puts the default implementation in place and needs no fake at all.
 */
#include <functional>

#include "game/sdk/analytics.h"
#include "game/sdk/android_callbacks.h"
#include "game/sdk/sdk_fixture.h"
#include "game/sdk/wbn_native_interface_android.h"
#include "game/sdk/wbn_native_interface_default.h"
#include "game/sdk/wbn_sdk_native.h"

namespace vindrel {
namespace {

using Strings = std::vector<std::string>;
using NativeInterfaceTest = test::SdkFixture;

TEST_F(NativeInterfaceTest, InitHandsOverTheProxiesWithItsMarkersInOrder) {
    auto sdk = test::RegisterFakeSdk(runtime);
    bool started = false;
    WBNNativeInterface::Instance().Init([&] { started = true; });

    // Compares the whole log, so an error line from a failed Java call would break this check too.
    EXPECT_EQ(TakeLog(), (Strings{"init ----- 00", "init ----- 01", "init ----- 01 ------- a",
                                  "init ----- 01 ------- b", "init ----- 01 ------- c", "init ----- 02"}));
    // A proxy is written as its Java class name, so banner and interstitial look alike here; the
    // casts below tell them apart.
    EXPECT_EQ(sdk->Calls(), (Strings{"setBannerAdCallback(com.zorva.wbn.idal.IWBNAdCallback)",
                                     "setInterstitalAdCallback(com.zorva.wbn.idal.IWBNAdCallback)",
                                     "setRewardAdCallback(com.zorva.wbn.idal.IWBNRewardADCallback)",
                                     "init(com.zorva.wbn.idal.IWBNProxyCallback)"}));
    auto callbacks = sdk->Callbacks();
    // An ASSERT, because the lines below index up to 3 and must not run on a shorter list.
    ASSERT_EQ(callbacks.size(), 4u);
    EXPECT_TRUE(callbacks[0].As<AndroidBannerADWBNAdCallback>());
    EXPECT_TRUE(callbacks[1].As<AndroidInterADWBNAdCallback>());
    EXPECT_TRUE(callbacks[2].As<AndroidRewardADWBNAdCallback>());
    EXPECT_TRUE(callbacks[3].As<AndroidProxyCallback>());
    ASSERT_TRUE(WBNSDKCallback::mInitCallback);
    EXPECT_FALSE(started);  // stored, not run: only the start report runs it
}

// Two methods are absent and `init` raises, which covers both ways a Java call can fail. Neither
// may stop the steps after it, so the full marker list is still expected.
TEST_F(NativeInterfaceTest, InitGoesOnPastFailingJavaCalls) {
    test::RegisterFakeSdk(runtime, {"setBannerAdCallback", "setRewardAdCallback"}, {"init"});
    WBNNativeInterface::Instance().Init(nullptr);

    // The errors sit between the markers in the same log, so the markers are filtered out by
    // prefix and compared alone.
    Strings markers;
    for (const std::string& line : runner.log().Texts())
        if (line.rfind("init -----", 0) == 0) markers.push_back(line);
    EXPECT_EQ(markers, (Strings{"init ----- 00", "init ----- 01", "init ----- 01 ------- a",
                                "init ----- 01 ------- b", "init ----- 01 ------- c", "init ----- 02"}));
    auto errors = Errors();
    // Two missing setters and one throwing `init` make three, in call order: banner at 0, reward
    // at 1, init at 2.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0].text.rfind("java.lang.NoSuchMethodError: ", 0), 0u) << errors[0].text;
    EXPECT_NE(errors[0].text.find("setBannerAdCallback"), std::string::npos);
    // Only the start of the text is compared, so more may follow the message. The class and "init
    // failed" come from the exception the fake throws.
    EXPECT_EQ(errors[2].text.rfind("java.lang.IllegalStateException: init failed", 0), 0u) << errors[2].text;
}

// Every operation is one call of the contract with the arguments in their order.
TEST_F(NativeInterfaceTest, EachOperationIsOneCallOfTheJavaContract) {
    auto sdk = test::RegisterFakeSdk(runtime);
    WBNNativeInterface& p = WBNNativeInterface::Instance();
    StringMap extra{{"from", "hint"}, {"level", "4"}};
    // One row pairs a call with the text the fake must record for it. Checks on returned values
    // sit inside the lambda, next to the call that gives them.
    struct Case {
        std::function<void()> call;
        std::string expected;
    } cases[] = {
        {[&] { p.showBannerAd(2); }, "showBannerAd(2)"},
        {[&] { p.showInterstitialAd(); }, "showInterstitialAd()"},
        {[&] { p.showInterstitialAd("stage_over", IVADType::IV2); }, "showInterstitialAd(stage_over,1)"},
        {[&] { p.showRewardAd("get_tips", -1); }, "showRewardAd(get_tips,-1)"},
        {[&] { p.showRewardAd("get_tips", -1, extra); }, "showRewardAd(get_tips,-1,{from=hint,level=4})"},
        {[&] { p.showVideoAd("v", 3); }, "showVideoAd(v,3)"},
        {[&] { EXPECT_TRUE(p.isBannerAdReady()); }, "isBannerAdReady()"},
        {[&] { EXPECT_TRUE(p.isVideoAdReady()); }, "isVideoAdReady()"},
        {[&] { p.setVideoAdCallback(std::make_shared<AndroidInterADWBNAdCallback>(ReportRoute::Of(world))); },
         "setVideoAdCallback(com.zorva.wbn.idal.IWBNAdCallback)"},
        {[&] { p.loadInterstitialAD(); }, "loadInterstitialAD()"},
        {[&] { p.loadRewardAD(); }, "loadRewardAD()"},
        {[&] { p.loadVideoAD(); }, "loadVideoAD()"},
        {[&] { p.onEvent("click_room"); }, "onEvent(click_room)"},
        {[&] { p.onEvent("stage_draw", "stage_level", "3"); }, "onEvent(stage_draw,stage_level,3)"},
        {[&] { p.onEvent("e", "k1", "v1", "k2", "v2"); }, "onEvent(e,k1,v1,k2,v2)"},
        {[&] {
             // "b" comes before "a" on purpose: a bridge that sorted the keys would record
             // {a=1,b=2} and fail.
             p.onEvent("e", StringMap{{"b", "2"}, {"a", "1"}});
         },
         "onEvent(e,{b=2,a=1})"},
        {[&] { p.LevelStart("12"); }, "levelStart(12)"},
        {[&] { p.LevelEnd("7", true); }, "levelEnd(7,true)"},
        {[&] { p.LogTrackingEvent(TrackingEventType::FirstOperateGame); }, "LogTrackingEvent(2)"},
        {[&] { EXPECT_EQ(p.GetConfigInt("k", 5), 42); }, "getConfigInt(k,5)"},
        {[&] { EXPECT_EQ(p.GetConfigString("k", std::nullopt), "online"); }, "getConfigString(k,null)"},
        {[&] { EXPECT_TRUE(p.GetConfigBool("k", false)); }, "getConfigBool(k,false)"},
        {[&] { p.Review(); }, "review()"},
        {[&] { p.OpenPrivacyURL(); }, "openPrivacy()"},
        {[&] { p.OpenUserTermURL(); }, "openAgreement()"},
        {[&] { p.OpenPolicyPop(); }, "openPrivacyDialog()"},
        {[&] { p.OpenMoreGame(); }, "moreGames()"},
        {[&] {
             // A lone list goes to the overload taking an int array; the next row, with a number
             // in front, goes to the one taking an int and an array.
             p.shake({10, 20});
         },
         "shake([10,20])"},
        {[&] { p.shake(3, {5}); }, "shake(3,[5])"},
        {[&] { p.cancelShake(); }, "cancelShake()"},
        {[&] { p.dialogTips("title", "content"); }, "dialogTips(title)"},
        {[&] { p.openUrlBrowser("https://a.example"); }, "openUrlBrowser(https://a.example)"},
        {[&] { p.openWebUrl("https://b.example"); }, "openWebUrl(https://b.example)"},
        {[&] { p.toast("hello"); }, "toast()"},
        {[&] { p.pushMsg(); }, "pushMsg()"},
    };
    for (const Case& c : cases) {
        // Without this, the calls of earlier rows would still be in the list and the comparison
        // with a single entry would fail from the second row on.
        sdk->Clear();
        c.call();
        EXPECT_EQ(sdk->Calls(), Strings{c.expected});
    }
    // A failed Java call is logged and not thrown, so the loop alone would not show an error
    // logged beside a correct call.
    EXPECT_TRUE(Errors().empty());
}

// These lines carry no "[WBNSDKNative]" prefix because they come from the interface itself. The
// bool is written "True" here, while the recorded Java call has "true".
TEST_F(NativeInterfaceTest, ConfigurationReadsLogTheirArguments) {
    test::RegisterFakeSdk(runtime);
    WBNNativeInterface& p = WBNNativeInterface::Instance();
    p.GetConfigInt("Level", 5);
    p.GetConfigString("Name", "x");
    p.GetConfigBool("Flag", true);
    EXPECT_EQ(TakeLog(),
              (Strings{"int _key : Level , _defaultValue : 5", "string _key : Name , _defaultValue : x",
                       "bool _key : Flag , _defaultValue : True"}));
}

// A failing or missing Java method is logged as an error; reads give false, 0 or nothing,
// never the caller's default.
TEST_F(NativeInterfaceTest, FailedCallsAreLoggedAndAnswerEmpty) {
    // The first list fails at lookup, the second inside the method body. Names cover every
    // overload, so "onEvent" removes all four of its forms, the map one used below included.
    test::RegisterFakeSdk(runtime, {"isInterstitialAdReady", "getConfigString", "onEvent"},
                          {"getConfigInt", "getConfigBool", "isRewardAdReady"});
    WBNNativeInterface& p = WBNNativeInterface::Instance();
    EXPECT_FALSE(p.isInterstitialAdReady());
    EXPECT_FALSE(p.isRewardAdReady());
    // The default differs from the expected answer in each read (5 against 0, "default" against
    // nothing, true against false), so a fallback to the default would show.
    EXPECT_EQ(p.GetConfigInt("k", 5), 0);
    EXPECT_EQ(p.GetConfigString("k", "default"), std::nullopt);
    EXPECT_FALSE(p.GetConfigBool("k", true));
    p.onEvent("e", StringMap{{"a", "1"}});
    // One error for each of the six calls above, three missing and three throwing.
    EXPECT_EQ(Errors().size(), 6u);

    WBNSDKNative native;
    // Empties the log, so the line looked for below can only come from the facade's own call.
    runner.log().Clear();
    EXPECT_EQ(native.GetConfigInt("k", 5), 0);
    EXPECT_TRUE(runner.log().Contains("[WBNSDKNative] GetConfigInt tempOnline : 0"));
}

// Walks through three states of the same World: no runtime, a runtime without the class, and a
// registered class. A failed attempt must not be remembered, or the last step could not succeed.
TEST_F(NativeInterfaceTest, CreationFailureReachesTheCallerAndIsRetried) {
    world.services().java = nullptr;  // no Java runtime at all
    EXPECT_THROW(WBNNativeInterface::Instance(), JavaException);
    EXPECT_FALSE(WBNNativeInterface::HasInstance(world));
    // The facade can be built while the interface can't. Its calls absorb the exception that
    // `Instance()` lets through.
    WBNSDKNative native;
    native.LogEvent("click_room");  // logged and dropped, no throw
    EXPECT_FALSE(native.IsReadyInterstitialAd());
    world.services().java = &runtime;
    EXPECT_THROW(WBNNativeInterface::Instance(), JavaException);  // the class is not registered yet
    auto sdk = test::RegisterFakeSdk(runtime);
    WBNSDKNative().LogEvent("click_room");
    // Exactly one entry: the event sent while there was no runtime is not kept and sent later.
    EXPECT_EQ(sdk->Calls(), Strings{"onEvent(click_room)"});
}

TEST_F(NativeInterfaceTest, GetInstanceFailureLeavesNoInstance) {
    test::RegisterFakeSdk(runtime, {}, {}, /*getInstanceFails=*/true);
    // A try block instead of EXPECT_THROW, because the text of the exception is checked as well.
    try {
        WBNNativeInterface::Instance();
        // Reached only if nothing was thrown; without it the test would pass silently in that
        // case.
        ADD_FAILURE() << "no error";
    } catch (const JavaException& e) {
        EXPECT_STREQ(e.what(), "java.lang.RuntimeException: SDK not linked");
    }
    EXPECT_FALSE(WBNNativeInterface::HasInstance(world));
}

TEST_F(NativeInterfaceTest, ToJavaHashMapKeepsTheMapOrder) {
    // The keys are in neither ascending nor descending order, so any sorting would show, and the
    // empty value must stay an entry and not be dropped.
    JavaObject map = Analytics::ToJavaHashMap(StringMap{{"z", "1"}, {"a", "2"}, {"m", ""}});
    ASSERT_TRUE(map.As<JavaHashMap>());
    EXPECT_EQ(map.ClassName(), "java.util.HashMap");
    EXPECT_EQ(map.As<JavaHashMap>()->Entries(),
              (std::vector<std::pair<std::string, std::string>>{{"z", "1"}, {"a", "2"}, {"m", ""}}));
}

TEST_F(NativeInterfaceTest, DefaultAnswersDefaultsAndNeverCallsBack) {
    // Set before the first `Instance()`, so that call finds this object and doesn't look for the
    // Java class, which is not registered here.
    WBNNativeInterface::SetInstance(world, std::make_unique<WBNNativeInterfaceDefault>());
    WBNNativeInterface& p = WBNNativeInterface::Instance();
    int runs = 0;
    p.Init([&] { ++runs; });
    p.SetGameFocusListener([&](bool) { ++runs; });
    p.showInterstitialAd("stage_over", IVADType::IV1);
    p.showRewardAd("get_tips", -1);
    EXPECT_FALSE(p.isBannerAdReady() || p.isInterstitialAdReady() || p.isRewardAdReady() ||
                 p.isVideoAdReady());
    EXPECT_EQ(p.GetConfigInt("k", 5), 5);
    EXPECT_EQ(p.GetConfigString("k", "d"), "d");
    EXPECT_TRUE(p.GetConfigBool("k", true));
    // With a queue in place and frames running, a callback queued by mistake would run and be
    // counted. Without the queue it would just stay pending and the zero below would prove little.
    Loom::Current(world);
    runner.RunFrames(5);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(WBNSDKCallback::mInitCallback);  // stored by the base Init all the same
}

}  // namespace
}  // namespace vindrel
