/*
 * Checks that dictionaries and lists survive being serialised to Base64 text, kept under a
 * preference key and read back. A load returns a new object when the text decodes and otherwise
 * the caller's own default, so the tests compare pointers to tell the two apart. The calls take no
 * store argument; the fixture's world leads them to its memory store. Undecodable text is logged
 * as an error and stays in the store.
 */
#include "game/foundation/prefs_utility.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/serial/base64.h"
#include "engine/services.h"
#include "platform/memory_pref_store.h"
#include "support/store_world.h"

namespace vindrel {
namespace {

using IntBoolDict = OrderedDict<int, bool>;

class PrefsUtilityTest : public ::testing::Test {
  protected:
    // Declared before `world`, which is built over a reference to it.
    MemoryPrefStore store;
    test::StoreWorld world{store};
    LogCapture log;
};

TEST_F(PrefsUtilityTest, LoadOfAnAbsentKeyReturnsTheVeryDefault) {
    auto def = std::make_shared<IntBoolDict>(IntBoolDict{{1, true}, {2, false}});
    // The same pointer comes back, not an equal copy, and an absent key is normal enough that
    // nothing is logged.
    EXPECT_EQ(PrefsUtility::LoadDict("unlock", def).get(), def.get());
    auto list = std::make_shared<std::vector<int>>();
    EXPECT_EQ(PrefsUtility::LoadList("list", list).get(), list.get());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PrefsUtilityTest, DictionariesRoundTripInOrderWhateverTheBufferTail) {
    // The keys are out of order and include a negative one, so a container that sorted them would
    // give another sequence.
    const IntBoolDict dict{{5, true}, {1, false}, {3, false}, {-7, true}};
    PrefsUtility::SaveDict("unlock", dict);
    EXPECT_EQ(
        log.Texts(),
        std::vector<std::string>{
            "SaveDict: System.Collections.Generic.Dictionary`2+KeyCollection[System.Int32,System.Boolean]"});
    // Saving a collection sets the text under its key but does not ask the store to save.
    EXPECT_EQ(store.SaveCount(), 0);

    const std::string text = store.GetString("unlock");
    const std::optional<std::vector<uint8_t>> bytes = Base64Decode(text);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size() % 256, 0u);  // the stream's whole buffer
    EXPECT_EQ(bytes->back(), 0);

    auto def = std::make_shared<IntBoolDict>();
    auto loaded = PrefsUtility::LoadDict("unlock", def);
    // A different pointer proves that the dictionary was decoded and is not the default.
    ASSERT_NE(loaded.get(), def.get());
    EXPECT_EQ(*loaded, dict);
    // A longer or shorter run of zero bytes after the stream reads the same.
    std::vector<uint8_t> longer = *bytes;
    // The size was a multiple of 256, and 1000 more leaves a remainder of 232, so the reader
    // cannot depend on whole blocks.
    longer.resize(longer.size() + 1000, 0);
    store.SetString("unlock", Base64Encode(longer));
    EXPECT_EQ(*PrefsUtility::LoadDict("unlock", def), dict);
    EXPECT_EQ(*PrefsUtility::Deserialize<IntBoolDict>(text), dict);
}

TEST_F(PrefsUtilityTest, ListsRoundTrip) {
    PrefsUtility::SaveList("ints", std::vector<int>{3, 1, 2});
    // An empty element and multi-byte characters check that lengths are kept in bytes and that
    // nothing is dropped.
    PrefsUtility::SaveList("names", std::vector<std::string>{"a", "", "日本"});
    EXPECT_EQ(*PrefsUtility::LoadList("ints", std::make_shared<std::vector<int>>()),
              (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(*PrefsUtility::LoadList("names", std::make_shared<std::vector<std::string>>()),
              (std::vector<std::string>{"a", "", "日本"}));
    EXPECT_TRUE(PrefsUtility::LoadList("ints", std::make_shared<std::vector<int>>())->size() == 3);
    EXPECT_EQ(store.SaveCount(), 0);
}

TEST_F(PrefsUtilityTest, UndecodableTextFallsBackToTheDefaultAndIsKept) {
    // 200 characters are 50 whole Base64 groups and decode to 150 bytes, so the failure comes from
    // the stream that breaks off and not from the Base64 step.
    const std::string truncated = PrefsUtility::Serialize(IntBoolDict{{1, true}}).substr(0, 200);
    // This stream is well formed but holds a null object. Deserialize returns null for it without
    // an error, and LoadDict still treats it as a failure.
    const std::string nullObject = Base64Encode(
        std::vector<uint8_t>{0, 0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 1, 0, 0, 0, 0, 0, 0, 0, 10, 11});
    // The key type matches and only the value type differs, so the value type must be checked too.
    const std::string wrongValueType = PrefsUtility::Serialize(OrderedDict<int, int>{{1, 1}});
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"not Base64", "not base64!"},          {"empty text", ""},
        {"truncated stream", truncated},        {"a list", PrefsUtility::Serialize(std::vector<int>{1})},
        {"another value type", wrongValueType}, {"a null object", nullObject},
    };
    for (const Case& c : cases) {
        // Cleared in each round, since exactly one line is expected per case.
        log.Clear();
        store.SetString("unlock", c.text);
        auto def = std::make_shared<IntBoolDict>(IntBoolDict{{1, true}});
        EXPECT_EQ(PrefsUtility::LoadDict("unlock", def).get(), def.get()) << c.name;
        const std::vector<LogCapture::Line> lines = log.Lines();
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_EQ(lines[0].level, LogLevel::Error) << c.name;
        EXPECT_NE(lines[0].text.find("\"unlock\""), std::string::npos) << lines[0].text;
        // The unreadable text is left as it was, so falling back to the default does not overwrite
        // the player's data.
        EXPECT_EQ(store.GetString("unlock"), c.text) << c.name;
    }
    store.SetInt("unlock", 3);  // a number where text belongs
    auto def = std::make_shared<IntBoolDict>();
    EXPECT_EQ(PrefsUtility::LoadDict("unlock", def).get(), def.get());
    std::string error;
    EXPECT_EQ(PrefsUtility::Deserialize<std::vector<int>>(nullObject, &error), nullptr);
    // An empty error beside a null result tells a stored null object from text that failed to
    // decode.
    EXPECT_TRUE(error.empty());
}

}  // namespace
}  // namespace vindrel
