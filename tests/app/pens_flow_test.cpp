// Pen skins in the running game, headless: the gift panel at gift levels, its get and cancel,
// the collection screen's slots, and what a restart keeps. Through the real scene, the real
// raycast, the SDK's substitute side and a saved store.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "android_side/wbn_proxy_java.h"
#include "app/headless_game.h"
#include "engine/effects/particle_system.h"
#include "engine/ui/outline.h"
#include "engine/ui/paged_scroll_rect.h"
#include "game/foundation/prefs_utility.h"
#include "game/meta/skin_get_panel.h"
#include "game/meta/skins.h"
#include "game/stage/automation.h"
#include "game/stage/stage_manager.h"
#include "platform/memory_pref_store.h"
#include "scenes/game/pen_skins.h"
#include "support/paths.h"

namespace vindrel {
namespace {

using Ids = std::vector<int>;

// prefs and log outlive the game: Start can be called again on the same saved data, while log goes
// on collecting until a test clears it.
struct PensFlowTest : ::testing::Test {
    MemoryPrefStore prefs;
    LogCapture log;
    std::unique_ptr<HeadlessGame> game;

    // A saved game: `cleared` days done, the pens of `unlocked` unlocked, those of `got` got.
    void Save(int cleared, const Ids& unlocked = {}, const Ids& got = {}) {
        prefs.SetInt("ClearedLevel", cleared);
        // With no pens given the key stays absent and the game falls back to its default.
        // Otherwise the map gets an entry for each of the 12 ids, with pen 0 unlocked whatever the
        // list says.
        if (!unlocked.empty()) {
            SkinUnlockMap map;
            for (int id = 0; id < 12; ++id)
                map.Add(id, id == 0 || std::count(unlocked.begin(), unlocked.end(), id) > 0);
            prefs.SetString(PEN_SKIN_UNLOCK_STATE_KEY, PrefsUtility::Serialize(map));
        }
        // Unlocked and got are stored apart: one map for the unlocks, one integer key per pen for
        // those got. A pen that is unlocked but not got waits behind a video.
        for (int id : got) prefs.SetInt("Zorva_PenID_" + std::to_string(id), 1);
    }
    void Start(const std::string& ads = "instant") {
        // The old game goes first, so two games are not alive on the same prefs.
        game.reset();
        game = std::make_unique<HeadlessGame>(prefs, test::ASSETS, ads);
        game->LoadScene("GameScene");
        game->RunSeconds(0.2);
    }
    StageManager& stage() { return game->stage(); }
    SkinImageSetter& skins() { return *game->world().FindObjectOfType<SkinImageSetter>(); }
    nlohmann::json State() { return GameStateJson(game->world()); }
    int Worn() { return State()["wornSkin"]; }
    Ids GotPens() { return State()["gotPens"].get<Ids>(); }
    Ids Unlocked() {
        Ids out;
        for (const auto& [id, isUnlocked] : skins().UnlockedStates())
            if (isUnlocked) out.push_back(id);
        return out;
    }
    // An object that does not exist counts as not shown, and so does an active one under an
    // inactive parent.
    bool Shown(const std::string& name) {
        GameObject* o = game->world().FindObject(name);
        return o && o->activeInHierarchy();
    }
    // Reads the journal through the running game, so a test that restarts the game has to take its
    // counts before that.
    int Count(const std::string& event) {
        int n = 0;
        for (const JournalEntry& e : game->host().sdk()->Side()->Journal().Entries())
            n += e.kind == JournalKind::Event && e.name == event;
        return n;
    }
    int VideosAsked() { return game->host().sdk()->Side()->Stats().rewardedRequests; }
    void Solve() {
        game->Stroke(CurrentAnswerLine(game->world()));
        game->Frame();
    }
    // A failed ASSERT leaves only this helper; the calling test goes on after it.
    void Click(const std::string& name) {
        ASSERT_TRUE(game->Click(name)) << name;
        game->RunSeconds(0.2);
    }
    // Plays one day to the start of the next, unless a gift panel opens: then it returns with the
    // panel still up and the next button not pressed, and the caller has to do both.
    void SolveAndNext() {
        Solve();
        // Long enough for the gift panel, which opens 0.9 s after the clear, to be seen by the
        // check below.
        game->RunSeconds(1.1);
        if (Shown("SkinGetPanel")) return;
        if (Shown("RatingPanel")) Click("RatingNotNowBtn");
        Click("BtnNext");
        game->RunSeconds(2.0);
    }
    // The slots whose outline is on.
    Ids Outlined() {
        Ids out;
        for (int id = 0; id < 12; ++id) {
            GameObject* slot = game->world().FindObject("Skin" + std::to_string(id));
            if (slot && slot->GetComponent<Outline>()->enabled()) out.push_back(id);
        }
        return out;
    }
    // "got", "video", "locked" or "hidden", as the slot of `id` shows it.
    std::string SlotState(int id) {
        // The order of the checks decides: a lock wins over a video mark, and "got" is what
        // remains when neither is on. While the collection is closed its slots are inactive in the
        // hierarchy and read as "hidden", so open it first.
        GameObject* slot = game->world().FindObject("Skin" + std::to_string(id));
        if (!slot || !slot->activeInHierarchy()) return "hidden";
        if (slot->Find("Lock")->activeSelf()) return "locked";
        return slot->Find("Video")->activeSelf() ? "video" : "got";
    }
};

// The shipped catalogue: ids 0 … n in unlock order (the pen record reads ids up to 26 back),
// each pen with its three baked pictures at the sizes they are drawn.
TEST_F(PensFlowTest, TheCatalogueHoldsItsPensInOrderWithTheirPictures) {
    Start();
    const std::vector<SkinImageSet>& catalogue = skins().SkinSetList();
    ASSERT_GE(catalogue.size(), 8u);
    // 27 pens are the ids 0 to 26, the furthest the pen record reads back.
    ASSERT_LE(catalogue.size(), 27u);
    for (size_t i = 0; i < catalogue.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(catalogue[i].Id, int(i));
        EXPECT_EQ(catalogue[i].Applyed.pixelSize, (Vec2{128, 128}));
        EXPECT_EQ(catalogue[i].CollectionIcon.pixelSize, (Vec2{220, 220}));
        EXPECT_EQ(catalogue[i].GiftPageSprite.pixelSize, (Vec2{520, 520}));
    }
    // A picture that could not be loaded would be expected to leave its path in the log, so no
    // line may mention the folder.
    for (const std::string& line : log.Texts()) EXPECT_EQ(line.find("pens/"), std::string::npos) << line;
    EXPECT_EQ(Unlocked(), Ids{0}) << "the default pen is unlocked from the start";
    EXPECT_EQ(Worn(), 0);
}

// The gift panel opens 0.9 s after the first clear of a gift level with the next locked pen;
// other levels, replays and a complete collection offer nothing.
TEST_F(PensFlowTest, TheGiftPanelOpensAtTheFirstClearOfAGiftLevelOnly) {
    // cleared is the last day done, so the day played is cleared + 1 unless replay names another:
    // 2 gives day 3. The replay row has day 3 already behind it, since 5 days are cleared.
    struct Case {
        const char* name;
        int cleared;
        Ids unlocked;
        int replay;   // a day chosen from the stage list, 0 for the next day
        int offered;  // -1: no panel
        bool bar;
    } cases[] = {
        {"day 3", 2, {}, 0, 1, true},
        {"day 8", 7, {1}, 0, 2, true},
        {"day 4 is no gift day", 3, {1}, 0, -1, true},
        {"day 3 replayed", 5, {}, 3, -1, true},
        {"day 13 with every pen unlocked", 12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 0, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs.Clear();
        Save(c.cleared, c.unlocked);
        Start();
        if (c.replay) {
            Click("StageListOpenBtn");
            game->RunSeconds(0.5);
            Click("Day" + std::to_string(c.replay));
            game->RunSeconds(0.5);
            ASSERT_EQ(stage().currentLevel(), c.replay);
        }
        EXPECT_EQ(Shown("Progress"), c.bar) << "the gift bar shows while pens are left";
        Solve();
        // Brackets the 0.9 s delay: still closed after about 0.85 s, open after another 0.1 s, at
        // about 0.95 s.
        game->RunSeconds(0.85);
        EXPECT_FALSE(Shown("SkinGetPanel"));
        game->RunSeconds(0.1);
        EXPECT_EQ(Shown("SkinGetPanel"), c.offered != -1);
        EXPECT_EQ(Count("new_pen_reward"), c.offered != -1 ? 1 : 0);
        if (c.offered != -1) {
            EXPECT_EQ(game->world().FindObjectOfType<SkinGetPanel>()->_skinId, c.offered);
        }
        EXPECT_EQ(Worn(), 0) << "nothing is worn before a choice";
    }
}

// Leaving the panel by either button unlocks pen 1 without getting it, so it can be earned later
// in the collection. A failed video changes nothing and leaves the panel open for another choice.
TEST_F(PensFlowTest, GetWearsAndUnlocksAfterTheVideoCancelOnlyUnlocks) {
    struct Case {
        const char* name;
        const char* ads;
        const char* button;
        bool panelStays;
        int worn;
        Ids unlocked, got;
    } cases[] = {
        {"get", "instant", "SkinGetBtn", false, 1, {0, 1}, {0, 1}},
        {"not now", "instant", "SkinCancelBtn", false, 0, {0, 1}, {0}},
        {"the close cross", "instant", "SkinCloseBtn", false, 0, {0, 1}, {0}},
        {"get, the video fails", "fail:57", "SkinGetBtn", true, 0, {0}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs.Clear();
        // The order check below looks for the first match in the log, which has to come from this
        // case.
        log.Clear();
        Save(2);
        Start(c.ads);
        Solve();
        game->RunSeconds(1.0);
        ASSERT_TRUE(Shown("SkinGetPanel"));
        Click(c.button);
        EXPECT_EQ(Shown("SkinGetPanel"), c.panelStays);
        EXPECT_EQ(Worn(), c.worn);
        EXPECT_EQ(Unlocked(), c.unlocked);
        EXPECT_EQ(GotPens(), c.got);
        // With -1 as the fallback, an expected 0 means that the default pen was really saved as
        // the selected one; an absent key would fail.
        EXPECT_EQ(prefs.GetInt(PEN_SKIN_SELECTED_KEY, -1), c.worn);
        EXPECT_EQ(prefs.GetInt("Zorva_PenID_1"), c.got.size() > 1 ? 1 : 0);
        if (c.worn == 1) {
            const std::vector<std::string> lines = log.Texts();
            // Position of the first line equal to text; a line that is absent gets lines.size(),
            // past the real ones.
            auto at = [&](const char* text) {
                return std::find(lines.begin(), lines.end(), text) - lines.begin();
            };
            EXPECT_LT(at("穿上皮肤 _skinId : 1"), at("设置皮肤解锁 _skinId : 1"))
                << "worn first, unlocked second";
        }
    }
}

// Gifts come on days 3 and 8, so eleven days give pens 1 and 2 beside the default pen. Each is
// worn as it is got, which leaves pen 2 worn and outlined.
TEST_F(PensFlowTest, ElevenDaysFromAFreshStartGiveTwoPens) {
    Start();
    for (int day = 1; day <= 11; ++day) {
        SCOPED_TRACE(day);
        ASSERT_EQ(stage().currentLevel(), day);
        SolveAndNext();
        // SolveAndNext stopped at the gift panel, so the pen is taken and the next button pressed
        // here; otherwise the day check of the next round fails.
        if (Shown("SkinGetPanel")) {
            Click("SkinGetBtn");
            Click("BtnNext");
            game->RunSeconds(2.0);
        }
    }
    EXPECT_EQ(GotPens(), (Ids{0, 1, 2}));
    EXPECT_EQ(Unlocked(), (Ids{0, 1, 2}));
    EXPECT_EQ(Worn(), 2);
    Click("CollectionOpenBtn");
    EXPECT_TRUE(Shown("CollectionPanel"));
    EXPECT_EQ((std::vector<std::string>{SlotState(0), SlotState(1), SlotState(2), SlotState(3)}),
              (std::vector<std::string>{"got", "got", "got", "locked"}));
    EXPECT_EQ(Outlined(), (Ids{2}));
}

// The save covers each kind of slot: 0 and 1 are got, 2 and 3 unlocked behind a video, 4 and up
// locked.
TEST_F(PensFlowTest, TheCollectionShowsEachSlotsStateAndCountsTheVideoBadgesOnOpening) {
    Save(20, {1, 2, 3}, {1});
    Start();
    EXPECT_FALSE(Shown("CollectionPanel"));
    Click("CollectionOpenBtn");
    ASSERT_TRUE(Shown("CollectionPanel"));
    ASSERT_TRUE(Shown("CollectionCloseBtn"));
    const std::vector<std::string> expected{"got", "got", "video", "video", "locked"};
    for (int id = 0; id < 5; ++id) EXPECT_EQ(SlotState(id), expected[size_t(id)]) << id;
    EXPECT_EQ(SlotState(11), "locked") << "the last pen has a slot on the second page";
    // Nine slots to a page, numbered from 0 on each: slot 12 is Page2/Slot3 and slot 17 is
    // Page2/Slot8. They are looked up by position because no pen gives them a Skin name.
    for (int slot = 12; slot < 18; ++slot)
        EXPECT_FALSE(
            game->world().FindObject("PageRow")->Find("Page2/Slot" + std::to_string(slot - 9))->activeSelf())
            << "no pen, no slot: " << slot;
    EXPECT_EQ(Count("click_store"), 1);
    // One event per slot behind a video, here pens 2 and 3. Opening the screen again reports both
    // once more, which makes 4 below.
    EXPECT_EQ(Count("pen_store"), 2);
    EXPECT_TRUE(log.Contains("count : System.Collections.Generic.List`1[CollectionItem]"));
    Click("CollectionCloseBtn");
    EXPECT_FALSE(Shown("CollectionPanel"));
    EXPECT_FALSE(Shown("CollectionCloseBtn"));
    Click("CollectionOpenBtn");
    EXPECT_EQ(Count("click_store"), 2);
    EXPECT_EQ(Count("pen_store"), 4);
}

// Tapping slots: a locked one does nothing, a got one wears at once, a video one plays the
// "pen_store" video and then wears; the outline follows the worn pen.
TEST_F(PensFlowTest, TappingSlotsWearsPensAndTheOutlineFollows) {
    // The steps run on one game and build on each other: pen 2 costs a video at its first tap and
    // none at its second, because the first made it got.
    Save(20, {1, 2, 3}, {1});
    Start();
    Click("CollectionOpenBtn");
    struct Step {
        const char* name;
        int tap;
        int videos;  // asked for by the tap
        int worn;
        Ids outlined;
    } steps[] = {
        {"a locked pen", 4, 0, 0, {0}},         {"a got pen", 1, 0, 1, {1}},
        {"a pen behind a video", 2, 1, 2, {2}}, {"the same pen, got now", 2, 0, 2, {2}},
        {"the default pen", 0, 0, 0, {0}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // The request counter keeps running, so each tap is measured as a difference.
        const int videos = VideosAsked();
        Click("Skin" + std::to_string(s.tap));
        EXPECT_EQ(VideosAsked() - videos, s.videos);
        EXPECT_EQ(Worn(), s.worn);
        EXPECT_EQ(Outlined(), s.outlined);
    }
    EXPECT_EQ(SlotState(2), "got");
    EXPECT_EQ(GotPens(), (Ids{0, 1, 2}));
    EXPECT_EQ(prefs.GetInt("Zorva_PenID_2"), 1);
    EXPECT_TRUE(log.Contains("得到回调啦，商店解锁 笔的皮肤的"));
    EXPECT_TRUE(log.Contains("看完视频回来执行回调， id : 2"));
    EXPECT_TRUE(game->world()
                    .FindObject("CollectionPanel")
                    ->Find("Confetti")
                    ->GetComponent<ParticleSystem>()
                    ->isPlaying())
        << "confetti when a slot becomes got";
    // A gift unlocked while the screen lives shows up at once, behind its video.
    skins().Unlock(5);
    // No frame runs between the unlock and this check, so the open screen has to update the slot
    // within the call itself.
    EXPECT_EQ(SlotState(5), "video");
}

// The outlines and the worn pen part ways here: after the failed video no slot is outlined,
// although pen 0 is still worn.
TEST_F(PensFlowTest, AVideoSlotWhoseVideoFailsWearsNothingAndClearsTheOutlines) {
    Save(20, {1, 2}, {});
    Start("fail:57");
    Click("CollectionOpenBtn");
    Click("Skin2");
    EXPECT_EQ(Worn(), 0);
    EXPECT_EQ(Outlined(), Ids{});
    EXPECT_EQ(SlotState(2), "video");
    EXPECT_EQ(GotPens(), Ids{0});
}

TEST_F(PensFlowTest, ThePagesSwipeAndOnlyTheShownPageTakesTaps) {
    Save(60, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {10});
    Start();
    Click("CollectionOpenBtn");
    // The helper still requires Click to return true; that the tap had no effect shows in the worn
    // pen alone.
    Click("Skin10");  // on the second page, out of view
    EXPECT_EQ(Worn(), 0);
    // A quick drag of 600 units to the left turns to the next page, and the second after it lets
    // the page settle. currentPage counts from 0, so 1 is the second page.
    game->Stroke({{300, 0}, {-300, 0}}, 0.15);
    game->RunSeconds(1.0);
    EXPECT_EQ(game->world().FindObjectOfType<PagedScrollRect>()->currentPage(), 1);
    Click("Skin10");
    EXPECT_EQ(Worn(), 10);
}

TEST_F(PensFlowTest, ARestartKeepsTheWornPenTheUnlockMapAndThePensGot) {
    Save(2);
    Start();
    Solve();
    game->RunSeconds(1.0);
    Click("SkinGetBtn");
    skins().Unlock(3);  // as a later gift's cancel would
    // A JSON copy, so it stays valid when Start destroys the game it was taken from.
    const nlohmann::json before = State();
    Start();
    const nlohmann::json after = State();
    for (const char* key : {"wornSkin", "unlockedSkins", "gotPens"})
        EXPECT_EQ(after[key], before[key]) << key;
    // Equal states before and after could both be defaults; this pins the value to the pen that
    // was taken.
    EXPECT_EQ(after["wornSkin"], 1);
    Click("CollectionOpenBtn");
    EXPECT_EQ(SlotState(1), "got");
    EXPECT_EQ(SlotState(3), "video");
    EXPECT_EQ(Outlined(), Ids{1});
}

// An unlock map that cannot be read gives the default pens for the run and is kept as it is
// until a real change: starting the game does not write over it.
TEST_F(PensFlowTest, ACorruptUnlockMapFallsBackAndIsReplacedOnlyByARealChange) {
    // Save writes no map when no pens are given, so the unreadable text is the one thing under the
    // key.
    Save(2);
    prefs.SetString(PEN_SKIN_UNLOCK_STATE_KEY, "not a saved map");
    Start();
    EXPECT_TRUE(
        log.Contains("SkinImageSetter: the saved unlock map under \"PenSkinUnlockStates\" cannot be read; "
                     "only the default skin is unlocked until the next unlock"));
    EXPECT_EQ(Unlocked(), Ids{0});
    game->RunSeconds(1.0);
    // The game has now loaded and run for over a second without replacing the text.
    EXPECT_EQ(prefs.GetString(PEN_SKIN_UNLOCK_STATE_KEY), "not a saved map");
    Solve();
    game->RunSeconds(1.0);
    // Declining the gift of day 3 unlocks pen 1. That is the real change: it writes a whole new
    // map, which has to be readable again and hold pen 1 as unlocked.
    Click("SkinCancelBtn");
    auto saved = PrefsUtility::Deserialize<SkinUnlockMap>(prefs.GetString(PEN_SKIN_UNLOCK_STATE_KEY));
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved->Find(1), true);
}

}  // namespace
}  // namespace vindrel
