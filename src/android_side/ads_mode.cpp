/*
 * Turns the ads option's text into a mode and back, and names the show-failure codes. A mode that
 * parsed gives the same text when written again, so the two directions must change together.
 */
#include "android_side/ads_mode.h"

namespace vindrel {

std::optional<AdsMode> ParseAdsMode(std::string_view text, std::string* error) {
    if (text == "instant") return AdsMode{AdsModeKind::Instant, 0};
    if (text == "demo") return AdsMode{AdsModeKind::Demo, 0};
    constexpr std::string_view FAIL = "fail:";
    if (text.substr(0, FAIL.size()) == FAIL) {
        std::string_view code = text.substr(FAIL.size());
        // Codes are compared as text, not parsed as numbers: "58" matches, while "058" and "58 "
        // fall through to the error, as does an empty code.
        for (int c : {AD_SHOW_FAIL_REAL, AD_IS_NOT_READY, AD_IS_READY_CANNOT_SHOW}) {
            if (code == std::to_string(c)) return AdsMode{AdsModeKind::Fail, c};
        }
        if (error)
            *error = "--ads fail needs a show-failure code 57, 58 or 59, not '" + std::string(code) + "'";
        return std::nullopt;
    }
    if (error) *error = "--ads must be instant, demo or fail:57|58|59, not '" + std::string(text) + "'";
    return std::nullopt;
}

std::string AdsModeText(const AdsMode& mode) {
    switch (mode.kind) {
        case AdsModeKind::Instant:
            return "instant";
        case AdsModeKind::Demo:
            return "demo";
        case AdsModeKind::Fail:
            return "fail:" + std::to_string(mode.failCode);
    }
    // Reached only when the kind holds a value outside the enum; the fallback is the text of the
    // default mode.
    return "instant";
}

std::string AdShowFailName(int code) {
    switch (code) {
        case AD_SHOW_FAIL_REAL:
            return "AdShowFailReal";
        case AD_IS_NOT_READY:
            return "AdIsNotReady";
        case AD_IS_READY_CANNOT_SHOW:
            return "AdIsReadyCannotShow";
        default:
            return std::to_string(code);
    }
}

}  // namespace vindrel
