/*
 * Runs ParseAdsMode over a table of accepted and rejected texts, checking the mode, the error and
 * the way back through AdsModeText.
 */
#include <gtest/gtest.h>

#include "android_side/ads_mode.h"

namespace vindrel {
namespace {

TEST(AdsModeTest, ParsesTheOptionValuesAndRejectsTheRest) {
    struct Case {
        const char* text;
        std::optional<AdsMode> mode;
    };
    const Case cases[] = {
        {"instant", AdsMode{AdsModeKind::Instant, 0}},
        {"demo", AdsMode{AdsModeKind::Demo, 0}},
        {"fail:57", AdsMode{AdsModeKind::Fail, 57}},
        {"fail:58", AdsMode{AdsModeKind::Fail, 58}},
        {"fail:59", AdsMode{AdsModeKind::Fail, 59}},
        {"fail:60", std::nullopt},
        {"fail:", std::nullopt},
        {"fail:58x", std::nullopt},
        {"fail", std::nullopt},
        {"Demo", std::nullopt},
        {"", std::nullopt},
        {"instant ", std::nullopt},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(ParseAdsMode(c.text, &error), c.mode) << c.text;
        // An error is set exactly when no mode comes back, so a caller may test either one.
        EXPECT_EQ(error.empty(), c.mode.has_value()) << c.text;
        if (c.mode) {
            // An accepted text must survive the round trip unchanged, including the code after
            // "fail:".
            EXPECT_EQ(AdsModeText(*c.mode), c.text);
        }
    }
    std::string error;
    ParseAdsMode("sometimes", &error);
    EXPECT_EQ(error, "--ads must be instant, demo or fail:57|58|59, not 'sometimes'");
}

}  // namespace
}  // namespace vindrel
