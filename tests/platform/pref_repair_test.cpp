/*
 * Checks how stored text is turned into a typed preference value, and which key a copy of
 * unreadable text goes under. The parser runs over a table; the key choice runs against a map that
 * the test fills between calls, so those expectations hold only in their order.
 */
#include "platform/pref_repair.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace vindrel {
namespace {

// Only clean numbers are read: anything a person could mean differently is kept aside instead.
TEST(PrefRepair, OnlyCleanNumbersAreRead) {
    struct Case {
        PrefType type;
        const char* text;
        std::optional<PrefValue> read;
    };
    // The int range is tried at its edges: -2147483648 is read, 2147483648 is one too many. For
    // floats 1e50 is refused as too large, though "-inf" is read.
    const Case cases[] = {
        {PrefType::Int, "7", 7},
        {PrefType::Int, "-2147483648", -2147483647 - 1},
        {PrefType::Int, "+12", 12},
        {PrefType::Int, "2147483648", std::nullopt},
        {PrefType::Int, " 7", std::nullopt},
        {PrefType::Int, "7.0", std::nullopt},
        {PrefType::Int, "0x7", std::nullopt},
        {PrefType::Int, "-", std::nullopt},
        {PrefType::Int, "", std::nullopt},
        {PrefType::Float, "0.5", 0.5f},
        {PrefType::Float, "-1e3", -1000.0f},
        {PrefType::Float, "-inf", -INFINITY},
        {PrefType::Float, "0x1p3", std::nullopt},
        {PrefType::Float, "infinity", std::nullopt},
        {PrefType::Float, "1e50", std::nullopt},
        {PrefType::Float, "1.5x", std::nullopt},
        {PrefType::String, "any text", std::string("any text")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParsePrefValueText(c.type, c.text), c.read);
    }
    // NaN is unequal even to itself, so a table row compared with EXPECT_EQ would fail on the
    // right result.
    const std::optional<PrefValue> nan = ParsePrefValueText(PrefType::Float, "nan");
    ASSERT_TRUE(nan && std::holds_alternative<float>(*nan));
    EXPECT_TRUE(std::isnan(std::get<float>(*nan)));
}

TEST(PrefRepair, CopiesGoToTheFirstFreeKeyOrTheOneHoldingTheSameText) {
    std::map<std::string, std::string> store;
    auto key = [&](const std::string& text) {
        // at() throws for a missing key, so the text may be fetched only for keys that exist.
        return UnreadableCopyKey(
            "K", text, [&](const std::string& k) { return store.count(k) > 0; },
            [&](const std::string& k) { return store.at(k); });
    };
    EXPECT_EQ(key("a"), "K.unreadable");
    store["K.unreadable"] = "a";
    EXPECT_EQ(key("a"), "K.unreadable");
    EXPECT_EQ(key("b"), "K.unreadable.2");
    store["K.unreadable.2"] = "b";
    EXPECT_EQ(key("c"), "K.unreadable.3");
}

}  // namespace
}  // namespace vindrel
