#include "engine/settings.h"

#include <gtest/gtest.h>

#include "engine/log.h"

namespace vindrel {
namespace {

// A value reads as its type or as the caller's default: an int past an int's range is no int.
TEST(Settings, ValuesOfAnotherTypeOrRangeReadAsTheDefault) {
    LogCapture log;
    const Settings s = Settings::FromText(
        R"({"n": 7, "big": 4294967297, "low": -2147483649, "min": -2147483648, "f": 0.5, "t": "x", "b": true})",
        "test");
    struct Case {
        const char* key;
        int read;
    };
    for (const Case& c : {Case{"n", 7}, Case{"big", -1}, Case{"low", -1}, Case{"min", -2147483647 - 1},
                          Case{"f", -1}, Case{"t", -1}, Case{"absent", -1}})
        EXPECT_EQ(s.GetInt(c.key, -1), c.read) << c.key;
    EXPECT_EQ(s.GetDouble("f"), 0.5);
    EXPECT_EQ(s.GetString("t"), "x");
    EXPECT_TRUE(s.GetBool("b"));
    EXPECT_TRUE(log.Lines().empty());

    EXPECT_FALSE(Settings::FromText("[1, 2]", "a list").Has("n"));
    EXPECT_TRUE(log.Contains("Settings: a list is not a JSON object, using built-in defaults"));
}

}  // namespace
}  // namespace vindrel
