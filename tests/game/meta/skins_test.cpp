// The pen-skin catalogue on its own: restoring and saving the unlock map and the worn skin,
// the next skin to offer, and what unusable saved data turns into.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "game/foundation/prefs_utility.h"
#include "game/meta/skins.h"
#include "game/meta/zorva_logic_manager.h"
#include "support/game_fixture.h"

namespace vindrel {
namespace {

constexpr const char* SKINS_TEST_MAP_KEY = "TestUnlockMap";
constexpr const char* SKINS_TEST_WORN_KEY = "TestWorn";

// The pictures differ only in their texture id, so comparing sprites tells both the skin and which
// of its three pictures is shown: skin 2 owns 102, 202 and 302.
Sprite SkinPicture(uint32_t id) {
    return Sprite{TextureId{id}, {0, 0, 1, 1}, {128, 128}};
}

struct SkinsTest : test::GameFixture {
    LogCapture log;
    Image* pen = nullptr;
    Image* button = nullptr;

    // A catalogue of `ids`; skin n wears picture 100 + n.
    SkinImageSetter& Make(std::vector<int> ids) {
        pen = &world.CreateObject("Pen").AddComponent<Image>();
        button = &world.CreateObject("Button").AddComponent<Image>();
        GameObject& o = world.CreateObject("Skins");
        o.SetActive(false);  // the fields are set before it wakes, as a scene sets them
        SkinImageSetter& s = o.AddComponent<SkinImageSetter>();
        s._unlockStatePrefsKey = SKINS_TEST_MAP_KEY;
        s._selectedIndexPrefsKey = SKINS_TEST_WORN_KEY;
        s._targetSkin = Ref<Image>(pen);
        s._collectionSkinBtnImage = Ref<Image>(button);
        for (int id : ids)
            s._skinSets.push_back({id, SkinPicture(100 + id), SkinPicture(200 + id), SkinPicture(300 + id)});
        // The component wakes here and restores its state. Saved values must therefore be in the
        // preferences before Make is called, and the results can be read straight after it without
        // running a frame.
        o.SetActive(true);
        return s;
    }
    // An absent or unreadable value comes back as an empty map, so a comparison with the expected
    // entries fails cleanly instead of dereferencing nothing.
    SkinUnlockMap Saved() {
        auto map = PrefsUtility::Deserialize<SkinUnlockMap>(prefs.GetString(SKINS_TEST_MAP_KEY));
        return map ? *map : SkinUnlockMap{};
    }
};

// No frame runs in this test: restoring, choosing the default and saving are all finished when
// Make returns. The fallback of -1 tells a missing key from a saved skin 1.
TEST_F(SkinsTest, AFirstRunUnlocksAndWearsTheFirstSkinAndSavesBothAtOnce) {
    SkinImageSetter& s = Make({1, 2, 3});
    const SkinUnlockMap expected{{1, true}, {2, false}, {3, false}};
    EXPECT_EQ(s.UnlockedStates(), expected);
    EXPECT_EQ(Saved(), expected);
    EXPECT_EQ(s.SelectedSkinId(), 1);
    EXPECT_EQ(prefs.GetInt(SKINS_TEST_WORN_KEY, -1), 1);
    EXPECT_EQ(pen->sprite(), SkinPicture(101));
    EXPECT_EQ(button->sprite(), SkinPicture(101));
    // The assertion ends the test here if no skin is offered, since the next line dereferences the
    // result.
    ASSERT_TRUE(s.NextSkin());
    EXPECT_EQ(s.NextSkin()->Id, 2);
    EXPECT_FALSE(s.IsUnlockCompleted());
}

// The saved map knows nothing of skin 3. It is added as locked while the unlock of skin 2
// survives, which makes 3 the next one to offer.
TEST_F(SkinsTest, ASavedMapGainsTheSkinsAddedSinceAsLocked) {
    prefs.SetString(SKINS_TEST_MAP_KEY, PrefsUtility::Serialize(SkinUnlockMap{{1, true}, {2, true}}));
    SkinImageSetter& s = Make({1, 2, 3});
    EXPECT_EQ(s.UnlockedStates(), (SkinUnlockMap{{1, true}, {2, true}, {3, false}}));
    EXPECT_EQ(s.NextSkin()->Id, 3);
}

TEST_F(SkinsTest, SelectingWearsShowsAndSavesOnlyARealChange) {
    SkinImageSetter& s = Make({1, 2, 3});
    std::vector<int> pushed;
    // Subscribing delivers the current value at once, so the list already holds 1 before the first
    // Select.
    Subscription sub = s.OnSelectedIdChanged().Subscribe([&](int id) { pushed.push_back(id); });
    struct Case {
        int select;
        int worn;
        bool saves;
    } cases[] = {
        {3, 3, true},      // a locked skin can be worn: selecting does not check
        {3, 3, false},     // the worn one again: nothing pushed, nothing saved
        {-100, 3, false},  // "no skin"
        {42, 3, false},    // not in the catalogue: logged, ignored
        {2, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.select);
        // Removing the key before each row makes its presence afterwards proof that this very
        // Select wrote it.
        prefs.DeleteKey(SKINS_TEST_WORN_KEY);
        s.Select(c.select);
        EXPECT_EQ(s.SelectedSkinId(), c.worn);
        EXPECT_EQ(pen->sprite(), SkinPicture(100 + c.worn));
        EXPECT_EQ(button->sprite(), SkinPicture(100 + c.worn));
        EXPECT_EQ(prefs.HasKey(SKINS_TEST_WORN_KEY), c.saves);
    }
    // Five selections give only two pushes after the initial 1: the repeated skin, the -100 and
    // the unknown 42 add nothing.
    EXPECT_EQ(pushed, (std::vector<int>{1, 3, 2}));
    EXPECT_TRUE(log.Contains("SkinImageSetter: there is no skin 42 to wear"));
}

// Both subscriptions deliver the present state first. Three unlocks therefore make four maps, and
// the offers run 2, 3, 3 and then -100, which the subscriber here records when no skin is left.
TEST_F(SkinsTest, EveryUnlockPushesANewMapThatIsSavedUntilNothingIsLeftToOffer) {
    SkinImageSetter& s = Make({1, 2, 3});
    std::vector<SkinUnlockMapPtr> maps;
    std::vector<int> next;
    Subscription a =
        s.OnUnlockedStatesChanged().Subscribe([&](const SkinUnlockMapPtr& m) { maps.push_back(m); });
    Subscription b = s.OnNextSkinChanged().Subscribe(
        [&](const std::optional<SkinImageSet>& n) { next.push_back(n ? n->Id : -100); });
    s.Unlock(2);
    EXPECT_EQ(Saved(), (SkinUnlockMap{{1, true}, {2, true}, {3, false}}));
    // This map arrived on subscribing, before any unlock. Subscribers may hold on to the pointer,
    // so an unlock has to build a new map and must not edit the one already handed out.
    EXPECT_EQ(*maps[0], (SkinUnlockMap{{1, true}, {2, false}, {3, false}}))
        << "a map once pushed stays as it was";
    s.Unlock(2);  // already unlocked: still a new map, still pushed
    s.Unlock(3);
    EXPECT_TRUE(s.IsUnlockCompleted());
    EXPECT_FALSE(s.NextSkin());
    EXPECT_EQ(maps.size(), 4u);
    // Both maps have the same contents, because skin 2 was unlocked twice. The pointers are what
    // differ, which shows that the second call made a map of its own.
    EXPECT_NE(maps[1], maps[2]);
    EXPECT_EQ(next, (std::vector<int>{2, 3, 3, -100}));
    EXPECT_EQ(s.SelectedSkinId(), 1) << "unlocking wears nothing";
}

// Completion and the next offer are worked out from the catalogue and not from the saved map. The
// locked entry 9 belongs to no skin in the catalogue, so counting it would leave the unlocking
// unfinished forever.
TEST_F(SkinsTest, ASavedEntryOfARemovedSkinNeverHoldsBackTheEnd) {
    prefs.SetString(SKINS_TEST_MAP_KEY,
                    PrefsUtility::Serialize(SkinUnlockMap{{1, true}, {2, true}, {9, false}}));
    SkinImageSetter& s = Make({1, 2});
    EXPECT_TRUE(s.IsUnlockCompleted());
    EXPECT_FALSE(s.NextSkin());
    EXPECT_TRUE(s.UnlockedStates().Contains(9)) << "kept, so nothing saved is lost";
}

// Saved values the catalogue cannot use fall back to the defaults for the run, with a log
// line, and stay in the store until a real change replaces them (not at the write-back made
// when the catalogue subscribes to its own values).
TEST_F(SkinsTest, UnusableSavedValuesFallBackAndAreKeptUntilARealChange) {
    // The good map leaves out skin 3 on purpose, so its write-back can be recognised by the added
    // locked entry.
    const std::string goodMap = PrefsUtility::Serialize(SkinUnlockMap{{1, true}, {2, true}});
    struct Case {
        const char* name;
        std::string map;  // "" leaves the key absent
        int worn;
        const char* logLine;
    } cases[] = {
        {"map not Base64", "%%% not base64 %%%", 1,
         "SkinImageSetter: the saved unlock map under \"TestUnlockMap\" cannot be read; only the default "
         "skin "
         "is unlocked until the next unlock"},
        {"map of another type", PrefsUtility::Serialize(std::vector<int>{1, 2}), 1,
         "SkinImageSetter: the saved unlock map under \"TestUnlockMap\" cannot be read; only the default "
         "skin "
         "is unlocked until the next unlock"},
        {"worn skin gone", goodMap, 7,
         "SkinImageSetter: the worn skin 7 is not in the catalogue; wearing the default skin 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs.Clear();
        log.Clear();
        if (!c.map.empty()) prefs.SetString(SKINS_TEST_MAP_KEY, c.map);
        prefs.SetInt(SKINS_TEST_WORN_KEY, c.worn);
        SkinImageSetter& s = Make({1, 2, 3});
        EXPECT_TRUE(log.Contains(c.logLine));
        EXPECT_EQ(s.SelectedSkinId(), 1);
        EXPECT_EQ(pen->sprite(), SkinPicture(101));
        const bool mapBad = c.map != goodMap;
        EXPECT_EQ(s.UnlockedStates(), mapBad ? SkinUnlockMap({{1, true}, {2, false}, {3, false}})
                                             : SkinUnlockMap({{1, true}, {2, true}, {3, false}}));
        // A few frames give any write-back from the start time to happen before the store is
        // inspected.
        runner.RunFrames(3);
        if (mapBad) {
            EXPECT_EQ(prefs.GetString(SKINS_TEST_MAP_KEY), c.map) << "not overwritten by the start";
        } else {
            EXPECT_EQ(Saved(), (SkinUnlockMap{{1, true}, {2, true}, {3, false}}))
                << "a good map is written back";
        }
        // In the last row the store still says 7 although skin 1 is worn, so the fallback lasts
        // for the run without replacing the saved choice.
        EXPECT_EQ(prefs.GetInt(SKINS_TEST_WORN_KEY), c.worn) << "not overwritten by the start";

        // These are the real changes that replace the kept values. After a bad map the saved
        // result builds on the fallback, so skins 1 and 3 are unlocked and 2 is not; after the
        // good map all three are.
        s.Unlock(3);
        s.Select(3);
        EXPECT_EQ(Saved(), mapBad ? SkinUnlockMap({{1, true}, {2, false}, {3, true}})
                                  : SkinUnlockMap({{1, true}, {2, true}, {3, true}}));
        EXPECT_EQ(prefs.GetInt(SKINS_TEST_WORN_KEY), 3);
        world.Destroy(s.gameObject());
        runner.Frame();
    }
}

// With no skins there is nothing locked, so the unlocking counts as complete. Selecting 1 finds no
// such skin and must not leave a worn id in the store.
TEST_F(SkinsTest, AnEmptyCatalogueOffersNothingAndWearsNothing) {
    SkinImageSetter& s = Make({});
    EXPECT_TRUE(log.Contains("SkinImageSetter: the catalogue is empty; no pen skin is offered"));
    EXPECT_TRUE(s.IsUnlockCompleted());
    EXPECT_FALSE(s.NextSkin());
    EXPECT_EQ(s.SelectedSkin(), nullptr);
    s.Select(1);
    EXPECT_FALSE(prefs.HasKey(SKINS_TEST_WORN_KEY));
}

TEST_F(SkinsTest, ThePenRecordReadsBackIdsOneToTwentySixThatHoldOne) {
    // Id 27 holds a 1 like the others but lies just past the range that Init reads, so it must be
    // missing from the list.
    for (int id : {1, 5, 26, 27}) prefs.SetInt("Zorva_PenID_" + std::to_string(id), 1);
    prefs.SetInt("Zorva_PenID_3", 2);  // only 1 counts
    prefs.SetInt("PenID_4", 1);        // without the prefix it is not the record's key
    ZorvaLogicManager& pens = *ZorvaLogicManager::Instance(world);
    pens.Init();
    // The default pen 0 comes first without any stored key, which is why three matching keys give
    // a count of 4.
    EXPECT_EQ(pens.penGotList, (std::vector<int>{0, 1, 5, 26}));
    EXPECT_TRUE(log.Contains("penGotList count : 4"));
    const int saves = prefs.SaveCount();
    // Id 30 is beyond the range Init reads, so having it depends on the list in memory, although
    // its key is written too. Pen 27 is the opposite case: its key holds 1, yet it is not got,
    // because the lookup does not go to the store.
    pens.AddGotNewPen(30);
    EXPECT_TRUE(pens.getHasGotPenById(30)) << "for this run";
    EXPECT_FALSE(pens.getHasGotPenById(27));
    EXPECT_TRUE(pens.getHasGotPenById(0)) << "the default pen is always got";
    EXPECT_EQ(prefs.GetInt("Zorva_PenID_30"), 1);
    EXPECT_EQ(prefs.SaveCount(), saves + 1) << "flushed at once";
}

}  // namespace
}  // namespace vindrel
