/*
 * Checks the singleton templates and the coin wallet. A scene singleton is looked up among the
 * components already present and is not created on demand, while the other two kinds create their
 * holder object at the first access and keep it across scene loads. Where a second component of
 * the same kind is added, the first one stays and the second one's object is removed. Frames are
 * run in between so that removals and scene changes take effect before the checks.
 */
#include "game/foundation/singletons.h"

#include "game/foundation/total_coin_observer.h"
#include "support/game_fixture.h"

namespace vindrel {
namespace {

struct Store : SceneSingleton<Store> {};
struct Sdk : WBNSingleton<Sdk> {
    // Counts the creation hook, which must run once per instance and not once per access.
    int created = 0;
    void OnInstanceCreate() override { ++created; }
};
struct Logic : ZorvaSceneSingleton<Logic> {};

using SingletonTest = test::GameFixture;

TEST_F(SingletonTest, SceneSingletonKeepsTheFirstAndTheSecondRemovesItself) {
    {
        World::BuildScope build(world);
        world.CreateObject("First").AddComponent<Store>();
        world.CreateObject("Second").AddComponent<Store>();
    }
    runner.Frame();
    EXPECT_EQ(Store::Instance(world)->gameObject().name(), "First");
    EXPECT_EQ(world.FindObject("Second"), nullptr);
    EXPECT_EQ(
        runner.log().Count("Storeは既にシーン内の別のオブジェクトにアタッチされているため、破棄しました。"
                           "アタッチされているオブジェクトはFirstです。"),
        1);
}

TEST_F(SingletonTest, SceneSingletonWithoutComponentWarnsEveryCall) {
    EXPECT_EQ(Store::Instance(world), nullptr);
    EXPECT_EQ(Store::Instance(world), nullptr);
    // The warning is repeated for every failed lookup, so two calls give two lines.
    EXPECT_EQ(runner.log().Count("Storeis nothing"), 2);
    EXPECT_EQ(world.Roots().size(), 0u) << "nothing is created";
}

TEST_F(SingletonTest, WBNAndZorvaSingletonsCreateOneKeptObject) {
    world.RegisterScene("Next", [](World&) {});
    Sdk* sdk = Sdk::Instance(world);
    ASSERT_NE(sdk, nullptr);
    // The holder is named after the full C++ type, namespaces included.
    EXPECT_EQ(sdk->gameObject().name(), "vindrel::(anonymous namespace)::Sdk");
    EXPECT_EQ(sdk->created, 1);
    world.LoadScene("Next");
    runner.Frame();
    EXPECT_EQ(Sdk::Instance(world), sdk);
    // Both accessors lead to the same object. The holder created here is the second root counted
    // at the end of the test.
    EXPECT_EQ(Logic::Instance(world), Logic::GetInstance(world));

    world.Destroy(sdk->gameObject());
    runner.Frame();
    // After the holder is destroyed, the next access makes a new one instead of returning the old
    // pointer.
    Sdk* again = Sdk::Instance(world);
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(world.Roots().size(), 2u);  // the new Sdk holder and Logic's
}

TEST_F(SingletonTest, WalletLoadsSavesEveryChangeAndRefusesASecond) {
    // Stored before the wallet exists, because the wallet takes its starting amount from the
    // store.
    prefs.SetInt("TotalCoin", 37);
    TotalCoinObserver* wallet;
    {
        World::BuildScope build(world);
        wallet = &world.CreateObject("Wallet").AddComponent<TotalCoinObserver>();
        world.CreateObject("Wallet2").AddComponent<TotalCoinObserver>();
    }
    runner.Frame();
    EXPECT_EQ(TotalCoinObserver::Singleton.get(), wallet);
    EXPECT_EQ(world.FindObject("Wallet2"), nullptr);
    EXPECT_EQ(wallet->Coin.Value(), 37);
    wallet->Coin.SetValue(250);
    // No frame is run after the change, so the write happens within SetValue.
    EXPECT_EQ(prefs.GetInt("TotalCoin"), 250);
}

TEST_F(SingletonTest, FreshWalletWritesZero) {
    world.CreateObject("Wallet").AddComponent<TotalCoinObserver>();
    // Unlike a plain read of the saved total, creating a wallet writes the default 0. The fallback
    // of -1 below shows that the 0 is really stored.
    EXPECT_TRUE(prefs.HasKey("TotalCoin"));
    EXPECT_EQ(prefs.GetInt("TotalCoin", -1), 0);
}

}  // namespace
}  // namespace vindrel
