// The settings on the real game scene, headless: opened from the gear, switches that show the
// saved values and save each change at once, vibration gating the haptic ticks, the follow
// link's one-time reward and the legal pages.
#include <gtest/gtest.h>

#include "android_side/wbn_proxy_java.h"
#include "app/headless_game.h"
#include "engine/ui/image.h"
#include "engine/world.h"
#include "game/foundation/total_coin_observer.h"
#include "game/stage/automation.h"
#include "game/ui/toggle_mobile_ui.h"
#include "platform/memory_pref_store.h"
#include "support/paths.h"
#include "support/recording_services.h"

namespace vindrel {
namespace {

// The store, the link opener and the haptics are declared before the game that holds pointers to
// them, so they outlive it. They also survive a restart, which means that their contents add up
// over several calls of Start unless a test clears them.
struct SettingsTest : ::testing::Test {
    MemoryPrefStore prefs;
    test::RecordingUrlOpener opener;
    test::CountingHaptics haptics;
    std::unique_ptr<HeadlessGame> game;

    // A start of the game (again: a restart) on the same saved store.
    void Start() {
        // The old game is destroyed before the new one is built. With the assignment alone, the
        // new game would be constructed while the old one was still alive.
        game.reset();
        game = std::make_unique<HeadlessGame>(
            HostServices{.prefs = &prefs, .urlOpener = &opener, .haptics = &haptics}, test::ASSETS);
        game->LoadScene("GameScene");
    }
    // An object counts as shown only if it exists and all its parents are active too. A name that
    // is not found therefore reads as hidden.
    bool Shown(const std::string& name) {
        GameObject* o = game->world().FindObject(name);
        return o && o->activeInHierarchy();
    }
    // The frame after the tap lets its effects take place, so callers can check the result at
    // once.
    void Click(const std::string& name) {
        ASSERT_TRUE(game->Click(name)) << name;
        game->Frame();
    }
    ToggleMobileUI& Toggle(const std::string& name) {
        return *game->world().FindObject("Canvas/SettingsPanel/" + name)->GetComponent<ToggleMobileUI>();
    }
    int Events(const std::string& name) { return game->host().sdk()->Side()->Journal().Count(name); }
    int Coins() { return TotalCoinObserver::Singleton.In(game->world())->Coin.Value(); }
};

TEST_F(SettingsTest, TheGearOpensThePanelAndEveryOpeningSendsClickSetting) {
    Start();
    EXPECT_FALSE(Shown("Canvas/SettingsPanel"));
    Click("Canvas/SettingsOpenBtn");
    EXPECT_TRUE(Shown("Canvas/SettingsPanel"));
    EXPECT_EQ(Events("click_setting"), 1);
    Click("SettingsCloseBtn");
    EXPECT_FALSE(Shown("Canvas/SettingsPanel"));
    Click("Canvas/SettingsOpenBtn");
    // Two openings with one closing in between give exactly 2, so closing the panel sends no event
    // of this kind.
    EXPECT_EQ(Events("click_setting"), 2);
}

// While the panel is up it covers every button of the play screen: a tap on one opens nothing.
TEST_F(SettingsTest, ThePanelCoversTheButtonsOfThePlayScreen) {
    Start();
    Click("Canvas/SettingsOpenBtn");
    for (const char* button : {"Canvas/CollectionOpenBtn", "Canvas/StageListOpenBtn", "Canvas/BtnHint"}) {
        SCOPED_TRACE(button);
        // The click helper still expects success here although the panel takes the tap, so a true
        // result does not mean that the named button reacted.
        Click(button);
        EXPECT_TRUE(Shown("Canvas/SettingsPanel"));
        EXPECT_FALSE(Shown("Canvas/CollectionPanel"));
        EXPECT_FALSE(Shown("Canvas/StageList/StageBg"));
    }
    EXPECT_EQ(Events("pen_store"), 0);
}

// What is stored decides what a switch shows; only the int 1 is on. Showing a value writes
// nothing back.
TEST_F(SettingsTest, TheSwitchesShowTheStoredValuesAndOnlyOneIsOn) {
    // Since -1 marks an absent key, the negative stored value is tried with -3 instead. An absent
    // key shows as on, while 0, 2 and -3 show as off.
    const struct {
        const char* toggle;
        const char* key;
        int stored;  // -1: absent
        bool on;
    } cases[] = {
        {"SoundToggle", "SoundActive", -1, true},         {"SoundToggle", "SoundActive", 1, true},
        {"SoundToggle", "SoundActive", 0, false},         {"SoundToggle", "SoundActive", 2, false},
        {"VibrationToggle", "VibrationActive", -1, true}, {"VibrationToggle", "VibrationActive", 0, false},
        {"VibrationToggle", "VibrationActive", 2, false}, {"VibrationToggle", "VibrationActive", -3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.toggle) + " stored " + std::to_string(c.stored));
        // Clearing comes before Start so that the new game sees only this case's value and nothing
        // left by the case before.
        prefs.Clear();
        if (c.stored != -1) prefs.SetInt(c.key, c.stored);
        Start();
        Click("Canvas/SettingsOpenBtn");
        ToggleMobileUI& toggle = Toggle(c.toggle);
        EXPECT_EQ(toggle.Value, c.on);
        const Color track = toggle.backgroundImage->color();
        // Only the red channel is compared, with a small tolerance.
        EXPECT_NEAR(track.r, (c.on ? ToggleMobileUI::ON_BG_COLOR : ToggleMobileUI::OFF_BG_COLOR).r, 1e-4);
        // The handle sits at plus handlePosX when on and at minus handlePosX when off. The
        // comparison is exact just after opening, so a saved value has to be shown in place, with
        // no slide still running.
        EXPECT_EQ(toggle.handle->transform().anchoredPosition().x,
                  c.on ? toggle.handlePosX : -toggle.handlePosX);
        EXPECT_EQ(prefs.HasKey(c.key), c.stored != -1);
        // The fallback of -1 equals the marker for an absent key, so one comparison serves both
        // kinds of case.
        EXPECT_EQ(prefs.GetInt(c.key, -1), c.stored);
        EXPECT_EQ(GameStateJson(
                      game->world())["settings"][c.key == std::string("SoundActive") ? "sound" : "vibration"],
                  c.on);
    }
}

TEST_F(SettingsTest, EachClickSavesAtOnceAndARestartShowsIt) {
    for (const char* name : {"SoundToggle", "VibrationToggle"}) {
        SCOPED_TRACE(name);
        // One side is made a std::string so that the text is compared; two plain char pointers
        // would be compared by address.
        const std::string key = name == std::string("SoundToggle") ? "SoundActive" : "VibrationActive";
        prefs.Clear();
        Start();
        Click("Canvas/SettingsOpenBtn");
        ASSERT_TRUE(game->Click(name));
        game->Frame();
        // With the store cleared the switch starts on, so three clicks save 0, 1 and 0. Each value
        // is checked one frame after its click, before anything closes the panel.
        EXPECT_EQ(prefs.GetInt(key, -1), 0);
        Click(name);
        EXPECT_EQ(prefs.GetInt(key, -1), 1);
        Click(name);
        EXPECT_EQ(prefs.GetInt(key, -1), 0);
        // The store is not cleared this time: the saved 0 is what carries the switch's state into
        // the new game.
        Start();
        Click("Canvas/SettingsOpenBtn");
        EXPECT_FALSE(Toggle(name).Value);
    }
}

// One tick on the solved stage and one for each of the ten arriving coins, or none at all.
TEST_F(SettingsTest, VibrationOffSilencesTheSuccessAndCoinTicks) {
    for (bool vibration : {true, false}) {
        SCOPED_TRACE(vibration);
        prefs.Clear();
        // The counter outlives the restart, so the ticks of the first round would otherwise be
        // counted in the second.
        haptics.ticks = 0;
        Start();
        if (!vibration) {
            // The panel is closed again because it would cover the next button. The ticks are not
            // reset after these clicks, so the total of 0 expected below covers them too.
            Click("Canvas/SettingsOpenBtn");
            Click("VibrationToggle");
            Click("SettingsCloseBtn");
        }
        game->Stroke(CurrentAnswerLine(game->world()));
        game->RunSeconds(1.1);
        EXPECT_EQ(haptics.ticks, vibration ? 1 : 0) << "the success tick";
        ASSERT_TRUE(game->Click("Canvas/BtnNext"));
        game->RunSeconds(2.0);
        // The coins are paid in both rounds. With vibration off, the zero ticks therefore come
        // from the switch and not from coins that never arrived. With it on, 1 success tick and 10
        // coin ticks make 11.
        EXPECT_EQ(Coins(), 10);
        EXPECT_EQ(haptics.ticks, vibration ? 11 : 0);
    }
}

TEST_F(SettingsTest, TheFollowRewardIsPaidOnceAcrossRestarts) {
    // Starting from 5 shows that the reward is added to the balance: 5 + 100 = 105.
    prefs.SetInt("TotalCoin", 5);
    Start();
    Click("Canvas/SettingsOpenBtn");
    EXPECT_TRUE(Shown("FollowRewardBadge"));
    Click("FollowLinkBtn");
    EXPECT_EQ(Coins(), 105);
    EXPECT_EQ(prefs.GetInt("TotalCoin"), 105);
    EXPECT_FALSE(Shown("Canvas/SettingsPanel/FollowLinkBtn/FollowRewardBadge"));
    Click("FollowLinkBtn");
    EXPECT_EQ(Coins(), 105);
    // After the restart the balance and the record that the reward was paid can only come from the
    // store, so a further tap leaves 105 as it is.
    Start();
    Click("Canvas/SettingsOpenBtn");
    EXPECT_FALSE(Shown("Canvas/SettingsPanel/FollowLinkBtn/FollowRewardBadge"));
    Click("FollowLinkBtn");
    EXPECT_EQ(Coins(), 105);
    EXPECT_EQ(prefs.GetInt("InstagramFollowButtonTapped"), 1);
    // Every tap opens the follow page, the paid ones and the others.
    EXPECT_EQ(opener.opened, std::vector<std::string>(3, "https://vindrel.example/follow"));
}

TEST_F(SettingsTest, TheLegalLinksOpenTheSdksPages) {
    const struct {
        const char* button;
        const char* url;
        const char* line;
    } cases[] = {
        {"PrivacyBtn", "https://vindrel.example/privacy", "open privacy url"},
        {"AgreementBtn", "https://vindrel.example/terms", "open agreement url"},
    };
    // Created before Start so that it is already capturing while the game runs.
    LogCapture log;
    Start();
    Click("Canvas/SettingsOpenBtn");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Emptied for each button so that the list holds this click's page alone. The log is left
        // as it is, because each button has its own line to look for.
        opener.opened.clear();
        Click(c.button);
        // Five more frames follow the one in Click before the page is expected to have been
        // opened.
        for (int i = 0; i < 5; ++i) game->Frame();
        EXPECT_EQ(opener.opened, std::vector<std::string>{c.url});
        EXPECT_TRUE(log.Contains(c.line));
    }
}

}  // namespace
}  // namespace vindrel
