/*
 * Checks the game's small saved values, which are static members that go to the preference store
 * on every read and write. The fixture's world decides which store that is, so a test can change a
 * key behind a value's back and see the change at the next read. Reading a missing key gives a
 * default and writes nothing. Booleans are stored as the ints 1 and 0, and the cleared level is
 * clamped on both reading and writing.
 */
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/services.h"
#include "game/foundation/cleared_stage_level.h"
#include "game/foundation/count_from_notification.h"
#include "game/foundation/instagram_follow_button_tapped.h"
#include "game/foundation/pref_keys.h"
#include "game/foundation/room_level.h"
#include "game/foundation/sound_active.h"
#include "game/foundation/total_coin.h"
#include "game/foundation/vibration_active.h"
#include "platform/memory_pref_store.h"
#include "support/store_world.h"

namespace vindrel {
namespace {

class SavedValuesTest : public ::testing::Test {
  protected:
    // A new store for every test, declared before `world`, which refers to it. The values are
    // static, so without a fresh store one test's writes would be seen by the next.
    MemoryPrefStore store;
    test::StoreWorld world{store};
};

TEST_F(SavedValuesTest, AFreshInstallationReadsTheDefaultsWithoutWritingThem) {
    EXPECT_EQ(TotalCoin::Value, 0);
    EXPECT_EQ(ClearedStageLevel::Value, 0);
    EXPECT_EQ(RoomLevel::Value, 0);
    EXPECT_EQ(CountFromNotification::Value, 0);
    EXPECT_TRUE(SoundActive::Value);
    EXPECT_TRUE(VibrationActive::Value);
    EXPECT_FALSE(InstagramFollowButtonTapped::Value);
    // Reading all seven values must not create their keys, or a default could no longer be told
    // from a player's choice.
    EXPECT_TRUE(store.List().empty());
}

TEST_F(SavedValuesTest, WritesGoStraightToTheirKeysWithoutASave) {
    TotalCoin::Value = 250;
    ClearedStageLevel::Value = 7;
    RoomLevel::Value = 3;
    CountFromNotification::Value = 2;
    SoundActive::Value = false;
    VibrationActive::Value = true;
    InstagramFollowButtonTapped::Value = true;
    // The store lists its entries by key, not in the order of the assignments above. The three
    // booleans appear as ints.
    const std::vector<PrefStore::Entry> expected = {
        {"ClearedLevel", PrefType::Int, "7"},
        {"CountFromNotification", PrefType::Int, "2"},
        {"InstagramFollowButtonTapped", PrefType::Int, "1"},
        {"RoomLevel", PrefType::Int, "3"},
        {"SoundActive", PrefType::Int, "0"},
        {"TotalCoin", PrefType::Int, "250"},
        {"VibrationActive", PrefType::Int, "1"},
    };
    const std::vector<PrefStore::Entry> got = store.List();
    // The sizes must match before the loop indexes both lists.
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].key, expected[i].key);
        EXPECT_EQ(got[i].type, expected[i].type);
        EXPECT_EQ(got[i].value, expected[i].value);
    }
    // Assigning changes the store but does not trigger a save; that is left to the caller.
    EXPECT_EQ(store.SaveCount(), 0);
    // Nothing is cached: a change made under the key is seen by the next read.
    store.SetInt("ClearedLevel", 9);
    // The addition converts the value to a plain int: 9 is read from the store and gives 10.
    EXPECT_EQ(ClearedStageLevel::Value + 1, 10);
}

// The cleared level stays within 0 ... 2147483646 so that the level after it fits: a stored
// value outside is read clamped without being rewritten, a value outside is saved clamped,
// and each repair is logged.
TEST_F(SavedValuesTest, TheClearedLevelIsKeptWithinItsRange) {
    // One below the largest int, so the following level, 2147483647, can still be computed without
    // overflow.
    const int top = 2147483646;
    struct Case {
        int value, kept;
        const char* readLog;  // nullptr: in range, nothing logged
        const char* savedLog;
    };
    for (const Case& c : {
             // The smallest int is written as a subtraction because 2147483648 alone does not fit
             // an int.
             Case{-2147483647 - 1, 0, "ClearedLevel: -2147483648 is outside 0 to 2147483646; read as 0",
                  "ClearedLevel: -2147483648 is outside 0 to 2147483646; saved as 0"},
             Case{-5, 0, "ClearedLevel: -5 is outside 0 to 2147483646; read as 0",
                  "ClearedLevel: -5 is outside 0 to 2147483646; saved as 0"},
             Case{0, 0, nullptr, nullptr},
             Case{12, 12, nullptr, nullptr},
             Case{top, top, nullptr, nullptr},
             Case{top + 1, top, "ClearedLevel: 2147483647 is outside 0 to 2147483646; read as 2147483646",
                  "ClearedLevel: 2147483647 is outside 0 to 2147483646; saved as 2147483646"},
         }) {
        SCOPED_TRACE(c.value);
        LogCapture log;
        // Written straight to the store, past the clamping. With -5 the value reads as 0 while the
        // store still holds -5; assigning -5 through the value afterwards stores 0.
        store.SetInt("ClearedLevel", c.value);
        EXPECT_EQ(ClearedStageLevel::Value, c.kept);
        EXPECT_EQ(store.GetInt("ClearedLevel"), c.value);  // reading repairs nothing in the store
        EXPECT_EQ(log.Texts(), c.readLog ? std::vector<std::string>{c.readLog} : std::vector<std::string>{});
        // Reading and saving log different texts, so the lines from the read are dropped before
        // the save is checked.
        log.Clear();
        // The assignment gets the raw number again, not the clamped one just read, so the clamping
        // on writing is tested by itself.
        ClearedStageLevel::Value = c.value;
        EXPECT_EQ(store.GetInt("ClearedLevel"), c.kept);
        EXPECT_EQ(log.Texts(),
                  c.savedLog ? std::vector<std::string>{c.savedLog} : std::vector<std::string>{});
    }
}

TEST_F(SavedValuesTest, BooleansReadTrueOnlyForOne) {
    // Value and the conversion agree on every stored int: only 1 is true.
    for (const auto& [stored, expected] : {std::pair{1, true}, {0, false}, {2, false}, {-1, false}}) {
        store.SetInt("SoundActive", stored);
        // The cast makes the stored int a bool through the value's own conversion. Here 2 and -1
        // must give false, unlike in a plain C++ conversion from int.
        EXPECT_EQ(static_cast<bool>(SoundActive::Value), expected) << stored;
        EXPECT_EQ(VibrationActive::isActive(stored), expected) << stored;
    }
    store.SetString("InstagramFollowButtonTapped", "1");  // not an int: the default, false
    EXPECT_FALSE(InstagramFollowButtonTapped::Value);
    // A write stores 1 for true and 0 for false, the numbers ActiveStateNum gives.
    for (bool value : {true, false}) {
        SoundActive::Value = value;
        // The default of -7 tells a missing key from a stored 0.
        EXPECT_EQ(store.GetInt("SoundActive", -7), value ? 1 : 0) << value;
        EXPECT_EQ(SoundActive::ActiveStateNum(value), value ? 1 : 0) << value;
    }
}

// Needs no store: the keys are built from text, and the known type is worked out from the key
// alone.
TEST(PrefKeys, FormattedKeysAndKnownTypes) {
    EXPECT_EQ(PrefKeys::PenIdKey(7), "PenID_7");
    EXPECT_EQ(PrefKeys::UnlockedListKey(), "SKIN_CHARACTER_UNLOCKED");
    EXPECT_EQ(PrefKeys::LocalSavedKey("NewUserAdsCount"), "NewUserAdsCount_localsaved");
    EXPECT_EQ(KnownPrefType("ClearedLevel"), PrefType::Int);
    EXPECT_EQ(KnownPrefType("SKIN_CHARACTER_UNLOCKED"), PrefType::String);
    // Pen keys are recognised by their pattern, with the number at the end left open, but need the
    // Zorva_ prefix that PenIdKey does not add.
    EXPECT_EQ(KnownPrefType("Zorva_PenID_26"), PrefType::Int);
    EXPECT_EQ(KnownPrefType("Zorva_PassLv&AdCount_Log"), PrefType::Int);
    // The _localsaved suffix marks an int flag whatever parameter it belongs to. The parameter's
    // own key has no known type, as the last check shows.
    EXPECT_EQ(KnownPrefType("Zorva_NewUserAdsCount_localsaved"), PrefType::Int);
    EXPECT_EQ(KnownPrefType("PenID_3"), std::nullopt);  // only reached with the prefix
    EXPECT_EQ(KnownPrefType("Zorva_NewUserAdsCount"), std::nullopt);
}

}  // namespace
}  // namespace vindrel
