// Loading the game scene again, as a later screen or a restart of the day will: the kept
// managers serve on (one wallet, one of each singleton, the SDK started once) and the new
// scene's day is playable with its own references alive.
#include <gtest/gtest.h>

#include "app/headless_game.h"
#include "engine/log.h"
#include "engine/ui/text.h"
#include "game/ads/iad_manager.h"
#include "game/ads/interface_adapter.h"
#include "game/ads/reward_integrator.h"
#include "game/ads/zorva_sdk_manager.h"
#include "game/book/stage_flip.h"
#include "game/book/stage_list_manager.h"
#include "game/config/remote_config_data_store.h"
#include "game/foundation/total_coin_observer.h"
#include "game/meta/present_progress.h"
#include "game/meta/room_manager.h"
#include "game/meta/skin_get_panel.h"
#include "game/meta/skins.h"
#include "game/notify/firebase_event_sender.h"
#include "game/sdk/loom.h"
#include "game/sdk/wbn_sdk_manager.h"
#include "game/stage/automation.h"
#include "game/stage/feedback.h"
#include "game/stage/hint_btn.h"
#include "game/stage/line_drawer.h"
#include "game/stage/stage_manager.h"
#include "game/stage/time_scaler.h"
#include "game/ui/rating_panel.h"
#include "game/ui/taptic_active_manager.h"
#include "platform/memory_pref_store.h"
#include "support/paths.h"

namespace vindrel {
namespace {

// The store and the log are declared before the game, so both exist when it starts and outlive it.
// ExpectOneOfEach relies on this: its count of the startup line has to include the first start.
struct SceneReloadTest : ::testing::Test {
    MemoryPrefStore prefs;
    LogCapture log;
    HeadlessGame game{prefs, test::ASSETS};

    // Live components of type T in every loaded scene, inactive objects included.
    template <class T>
    int Count() {
        // The sum runs over whole subtrees, so a second manager is found even when it hangs below
        // another object or was merely deactivated.
        int n = 0;
        for (GameObject* root : game.world().Roots()) n += int(root->GetComponentsInChildren<T>(true).size());
        return n;
    }
    std::string CoinLabel() { return game.world().FindObject("TotalCoinText")->GetComponent<Text>()->text(); }
    // Plays the current day through to the next one. Callers read the wallet and the level right
    // afterwards, so the last wait has to cover the arrival of the coins and the change of day. An
    // ASSERT that fails in here leaves only this helper; the calling test goes on.
    void SolveAndNext() {
        StageManager& stage = game.stage();
        game.Stroke(CurrentAnswerLine(game.world()));
        game.Frame();
        ASSERT_TRUE(stage.isSucceeded);
        game.RunSeconds(1.1);
        ASSERT_TRUE(game.Click("Canvas/BtnNext"));
        game.RunSeconds(2.0);
    }
    void ExpectOneOfEach() {
        EXPECT_EQ(Count<TotalCoinObserver>(), 1);
        EXPECT_EQ(Count<RemoteConfigDataStore>(), 1);
        EXPECT_EQ(Count<StageManager>(), 1);
        EXPECT_EQ(Count<LineDrawer>(), 1);
        EXPECT_EQ(Count<TapticActiveManager>(), 1);
        EXPECT_EQ(Count<FirebaseEventSender>(), 1);
        EXPECT_EQ(Count<IAdManager>(), 1);
        EXPECT_EQ(Count<RewardIntegrator>(), 1);
        EXPECT_EQ(Count<InterfaceAdapter>(), 1);
        EXPECT_EQ(Count<WBNSDKManager>(), 1);
        EXPECT_EQ(Count<ZorvaSDKManager>(), 1);
        EXPECT_EQ(Count<TimeScaler>(), 1);
        EXPECT_EQ(Count<Loom>(), 1);
        // The log is not cleared between loads, so a count of 1 means the first start wrote the
        // line and no later load added another.
        EXPECT_EQ(log.Count("init ----- 00"), 1) << "the SDK is started once";
    }
    // The second scene's stage flow has every reference it was wired with.
    void ExpectWired() {
        StageManager& stage = game.stage();
        // One null among these fails the whole expression, and the failure does not tell which one
        // it was.
        EXPECT_TRUE(stage._targetImageSet && stage._btnNext && stage._btnHint && stage._ratingPanel &&
                    stage._progress && stage._skinGetPanel && stage._penSkinImageSetter && stage._stageList &&
                    stage._pager && stage._dAnim && stage._roomManager && stage._myAppVideoClip);
    }
};

TEST_F(SceneReloadTest, ASecondGameSceneKeepsTheWalletAndPlaysOn) {
    game.LoadScene("GameScene");
    SolveAndNext();
    // The address is remembered, not just the balance: a new wallet that had read 10 back from the
    // store would still fail the comparison after the reload.
    TotalCoinObserver* wallet = TotalCoinObserver::Singleton.get();
    ASSERT_EQ(wallet->Coin.Value(), 10);

    game.LoadScene("GameScene");
    game.Frame();
    EXPECT_EQ(TotalCoinObserver::Singleton.get(), wallet) << "the wallet is kept across loads";
    ExpectOneOfEach();
    ExpectWired();
    EXPECT_EQ(CoinLabel(), "10");
    // One day was cleared before the reload, so the new scene opens on day 2. Solving that day
    // takes the wallet from 10 to 20, the stored level to 2 and the label to day 3.
    EXPECT_EQ(game.stage().currentLevel(), 2);
    SolveAndNext();
    EXPECT_EQ(wallet->Coin.Value(), 20);
    EXPECT_EQ(prefs.GetInt("ClearedLevel"), 2);
    EXPECT_EQ(game.world().FindObject("DayText")->GetComponent<Text>()->text(), "第3天");
}

TEST_F(SceneReloadTest, LoadingThenTheGameSceneTwiceByTheFrameLoop) {
    game.LoadScene("LoadingScene");
    game.RunSeconds(3.5);  // the bar fills and asks for the game scene
    ASSERT_EQ(game.world().activeSceneName(), "GameScene");
    TotalCoinObserver* wallet = TotalCoinObserver::Singleton.get();
    // Asked of the world directly, not through the HeadlessGame helper, with two frames run before
    // the checks.
    game.world().LoadScene("GameScene");
    game.Frame();
    game.Frame();
    EXPECT_EQ(TotalCoinObserver::Singleton.get(), wallet);
    ExpectOneOfEach();
    ExpectWired();
    SolveAndNext();
    // No day was solved before this reload, so the first payment gives 10, not 20 as above.
    EXPECT_EQ(wallet->Coin.Value(), 10);
    EXPECT_EQ(CoinLabel(), "10");
}

}  // namespace
}  // namespace vindrel
