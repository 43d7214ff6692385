// Two Worlds in one process share nothing that game code reaches without a reference: services
// and saved values, singleton slots, the SDK's callback slots, native interface, report counts
// and main-thread queue.
#include <gtest/gtest.h>

#include "engine/runner.h"
#include "engine/services.h"
#include "game/foundation/cleared_stage_level.h"
#include "game/foundation/total_coin_observer.h"
#include "game/sdk/android_callbacks.h"
#include "game/sdk/loom.h"
#include "game/sdk/sdk_callback_stats.h"
#include "game/sdk/wbn_native_interface.h"
#include "game/sdk/wbn_native_interface_default.h"
#include "game/sdk/wbn_sdk_callback.h"
#include "game/sdk/wbn_sdk_manager.h"
#include "platform/memory_pref_store.h"

namespace vindrel {
namespace {

struct Side {
    Side() { world.services().prefs = &prefs; }
    MemoryPrefStore prefs;
    HeadlessRunner runner;
    World& world = runner.world();
};

TEST(WorldContext, TwoWorldsShareNothing) {
    Side a, b;
    int interRuns[2] = {0, 0};
    int queuedRuns[2] = {0, 0};
    {
        World::CurrentScope current(a.world);
        ClearedStageLevel::Value = 7;
        a.world.CreateObject("Wallet").AddComponent<TotalCoinObserver>();
        WBNSDKCallback::mInterAdCallback = [&] { ++interRuns[0]; };
        WBNNativeInterface::SetInstance(a.world, std::make_unique<WBNNativeInterfaceDefault>());
        Loom::Current(a.world);
        Loom::QueueOnMainThread([&] { ++queuedRuns[0]; });
    }
    {
        World::CurrentScope current(b.world);
        EXPECT_EQ(ClearedStageLevel::Value, 0);
        EXPECT_FALSE(TotalCoinObserver::Singleton);
        EXPECT_FALSE(WBNSDKCallback::mInterAdCallback);
        EXPECT_FALSE(WBNNativeInterface::HasInstance(b.world));
        EXPECT_FALSE(Loom::Initialized(b.world));
        EXPECT_EQ(Loom::PendingCount(b.world), 0);
        // B's own wallet is B's singleton, not a duplicate of A's.
        auto& walletB = b.world.CreateObject("Wallet").AddComponent<TotalCoinObserver>();
        EXPECT_EQ(TotalCoinObserver::Singleton.get(), &walletB);
        WBNSDKCallback::mInterAdCallback = [&] { ++interRuns[1]; };
        Loom::Current(b.world);
        Loom::QueueOnMainThread([&] { ++queuedRuns[1]; });
    }
    EXPECT_EQ(a.prefs.GetInt("ClearedLevel"), 7);
    EXPECT_FALSE(b.prefs.HasKey("ClearedLevel"));
    EXPECT_NE(TotalCoinObserver::Singleton.In(a.world).get(), TotalCoinObserver::Singleton.In(b.world).get());
    EXPECT_NE(WBNSDKManager::Instance(a.world), WBNSDKManager::Instance(b.world));
    EXPECT_EQ(a.world.FindObject("Wallet")->GetComponent<TotalCoinObserver>(),
              TotalCoinObserver::Singleton.In(a.world).get());

    // A report made for A runs A's slot in A's frame; B's frame runs only B's queue.
    JavaObject inter(std::make_shared<AndroidInterADWBNAdCallback>(ReportRoute::Of(a.world)));
    inter.Call("onClosed");
    EXPECT_EQ(Loom::PendingCount(a.world), 2);
    b.runner.Frame();
    EXPECT_EQ(interRuns[0] + interRuns[1] + queuedRuns[0], 0);
    EXPECT_EQ(queuedRuns[1], 1);
    a.runner.Frame();
    EXPECT_EQ(queuedRuns[0], 1);
    EXPECT_EQ(interRuns[0], 1);
    EXPECT_EQ(interRuns[1], 0);
    EXPECT_EQ(SdkCallbackStats::Of(a.world).RanCounts()["interstitial.onClosed"], 1);
    EXPECT_TRUE(SdkCallbackStats::Of(b.world).ReceivedCounts().empty());
}

// What a World's objects reach goes with that World; the other goes on untouched.
TEST(WorldContext, AWorldsStateEndsWithItButNotTheOthers) {
    Side b;
    std::shared_ptr<Loom::Pending> orphan;
    int ran = 0;
    {
        Side a;
        Loom::Current(a.world);
        orphan = Loom::Queue(a.world);
        a.world.CreateObject("Wallet").AddComponent<TotalCoinObserver>();
    }
    // A thread that still holds the gone World's queue may queue; nothing runs it.
    orphan->QueueOnMainThread([&] { ++ran; });
    b.world.CreateObject("Wallet").AddComponent<TotalCoinObserver>();
    Loom::Current(b.world);
    b.runner.RunFrames(2);
    EXPECT_EQ(ran, 0);
    ASSERT_NE(b.world.FindObject("Wallet"), nullptr);
    EXPECT_TRUE(TotalCoinObserver::Singleton.In(b.world));
}

}  // namespace
}  // namespace vindrel
