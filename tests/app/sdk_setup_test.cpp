/*
 * Checks what SetUpSdk builds from different options: instant ads for a headless run, a reward ad
 * with and without a card to click, a refused ad mode, and no SDK at all. SetUpSdk fills in the
 * Services it is given, and SetUpWorld then installs the result in a runner's world, where the
 * game's managers are asked for ads. Each wait for a callback alternates a frame of the world with
 * a step of the setup and has an upper bound, so a callback that never comes fails the test
 * instead of hanging it.
 */
#include <gtest/gtest.h>

#include "android_side/wbn_proxy_java.h"
#include "app/sdk_setup.h"
#include "engine/runner.h"
#include "engine/services.h"
#include "engine/ui/button.h"
#include "game/ads/demo_ad_card.h"
#include "game/ads/max_manager.h"
#include "game/ads/zorva_sdk_manager.h"
#include "game/sdk/wbn_native_interface.h"
#include "game/sdk/wbn_sdk_manager.h"
#include "platform/audio_control.h"
#include "platform/memory_pref_store.h"

namespace vindrel {
namespace {

// A runner whose World has the setup's services and native interface, current for the test.
struct SetUpWorld {
    // The services are assigned as they stand at this moment, so SetUpSdk has to run before a
    // SetUpWorld is made.
    SetUpWorld(const SdkSetup& setup, const Services& services) {
        runner.world().services() = services;
        setup.InstallIn(runner.world());
    }
    HeadlessRunner runner;
    // Declared after the runner because it is built from the runner's world; it also ends before
    // the runner is destroyed.
    World::CurrentScope current{runner.world()};
};

TEST(SdkSetupTest, HeadlessDefaultIsInstantAndPlays) {
    MemoryPrefStore prefs;
    Services services{.prefs = &prefs};
    std::string error;
    SdkSetupOptions o;
    // No ad mode is set here, so the "instant" expected in the state below is what a headless
    // setup picks by itself.
    o.headless = true;
    o.deterministic = true;
    auto setup = SetUpSdk(o, prefs, services, error);
    ASSERT_TRUE(setup) << error;
    ASSERT_TRUE(services.java);
    ASSERT_TRUE(services.audio);
    {
        SetUpWorld w(*setup, services);
        HeadlessRunner& runner = w.runner;
        runner.world().CreateObject("MaxManager").AddComponent<MaxManager>();
        bool over = false;
        runner.Frame();
        ZorvaSDKManager::Instance(runner.world())->PlayInterstitialAd("stage_over", [&] { over = true; });
        WBNSDKManager::Instance(runner.world())->LogEvent("get_tips");
        // Ten frames are the limit for an instant ad; the loop ends early once the callback has
        // run.
        for (int i = 0; i < 10 && !over; ++i) {
            runner.Frame();
            setup->Step(runner.frameTime());
        }
        EXPECT_TRUE(over);
        auto json = setup->StateJson(runner.world());
        EXPECT_EQ(json["sdk"], "android");
        EXPECT_EQ(json["ads"], "instant");
        // Index 0 also shows that nothing was journaled before this event.
        EXPECT_EQ(json["side"]["journal"][0]["name"], "get_tips");
        // The flag above would look the same after two calls; this count shows that the closing
        // callback ran exactly once.
        EXPECT_EQ(json["game"]["ran"]["interstitial.onClosed"], 1);
    }
}

TEST(SdkSetupTest, DemoRewardWithoutCardIsWatched) {
    MemoryPrefStore prefs;
    Services services{.prefs = &prefs};
    std::string error;
    SdkSetupOptions o;
    o.deterministic = true;
    auto setup = SetUpSdk(o, prefs, services, error);
    ASSERT_TRUE(setup) << error;
    SetUpWorld w(*setup, services);
    HeadlessRunner& runner = w.runner;
    runner.world().CreateObject("MaxManager").AddComponent<MaxManager>();
    runner.Frame();
    int got = 0;
    ZorvaSDKManager::Instance(runner.world())->PlayRewardAd("get_tips", [&] { ++got; });
    // No card is attached and nothing is clicked, so the reward has to arrive by itself within 300
    // frames.
    for (int i = 0; i < 60 * 5 && !got; ++i) {
        runner.Frame();
        setup->Step(runner.frameTime());
    }
    EXPECT_EQ(got, 1);
    EXPECT_FALSE(services.audio->paused());
}

TEST(SdkSetupTest, DemoCardLeavesTheChoiceToThePlayer) {
    MemoryPrefStore prefs;
    Services services{.prefs = &prefs};
    std::string error;
    SdkSetupOptions o;
    o.deterministic = true;
    auto setup = SetUpSdk(o, prefs, services, error);
    ASSERT_TRUE(setup) << error;
    SetUpWorld w(*setup, services);
    HeadlessRunner& runner = w.runner;
    // Attaching the card is what sets this test apart from the one before: the reward now depends
    // on a click.
    setup->AttachAdCard(runner.world());
    runner.world().CreateObject("MaxManager").AddComponent<MaxManager>();
    runner.Frame();
    int got = 0;
    ZorvaSDKManager::Instance(runner.world())->PlayRewardAd("get_tips", [&] { ++got; });
    // Runs all 60 frames with no early exit, since the point is that nothing is granted in the
    // meantime.
    for (int i = 0; i < 60; ++i) {
        runner.Frame();
        setup->Step(runner.frameTime());
    }
    EXPECT_EQ(got, 0);  // the offer waits for a button
    EXPECT_TRUE(services.audio->paused());
    GameObject* watch = runner.world().FindObject("DemoAdCard/Card/Panel/BtnWatch");
    ASSERT_TRUE(watch);
    watch->GetComponent<Button>()->Click();
    for (int i = 0; i < 60 * 4 && !got; ++i) {
        runner.Frame();
        setup->Step(runner.frameTime());
    }
    EXPECT_EQ(got, 1);
    runner.Frame();
    // The card is deactivated, not destroyed, so it can still be looked up here.
    EXPECT_FALSE(runner.world().FindObject("DemoAdCard/Card")->activeSelf());  // hidden again
    EXPECT_FALSE(services.audio->paused());
}

TEST(SdkSetupTest, NoneAndBadMode) {
    MemoryPrefStore prefs;
    Services services{.prefs = &prefs};
    std::string error;
    SdkSetupOptions o;
    o.ads = "fail:12";
    EXPECT_FALSE(SetUpSdk(o, prefs, services, error));
    EXPECT_NE(error.find("57, 58 or 59"), std::string::npos) << error;
    // The bad ad mode is still set, yet the setup succeeds: without an SDK the mode is not
    // refused.
    o.sdkNone = true;
    auto setup = SetUpSdk(o, prefs, services, error);
    ASSERT_TRUE(setup);
    EXPECT_FALSE(services.java);
    SetUpWorld w(*setup, services);
    EXPECT_EQ(setup->StateJson(w.runner.world())["sdk"], "none");
    // The implementation without an SDK: the Android one would fail without a Java runtime.
    EXPECT_FALSE(WBNNativeInterface::Instance(w.runner.world()).isInterstitialAdReady());
    // A false answer alone would not tell the two implementations apart, so the log is checked as
    // well.
    EXPECT_FALSE(w.runner.log().Contains("no Java runtime installed"));
}

}  // namespace
}  // namespace vindrel
