// How the substitute SDK answers advertisement requests, as chosen with the app's
// `--ads instant|demo|fail:CODE` option.
//
// instant: every ad "shows" and closes at once, rewards are granted (tests, headless runs).
// demo:    an ad card is shown for the game's UI to draw; rewards need "Watch" (play).
// fail:    every show fails with the code: 57 AdShowFailReal, 58 AdIsNotReady,
//          59 AdIsReadyCannotShow.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace vindrel {

enum class AdsModeKind { Instant, Demo, Fail };

struct AdsMode {
    AdsModeKind kind = AdsModeKind::Instant;
    int failCode = 0;  // only for Fail

    friend bool operator==(const AdsMode&, const AdsMode&) = default;
};

// Show-failure codes the game knows.
constexpr int AD_SHOW_FAIL_REAL = 57;
constexpr int AD_IS_NOT_READY = 58;
constexpr int AD_IS_READY_CANNOT_SHOW = 59;

// Parses "instant", "demo" or "fail:57|58|59". On a bad value returns nullopt and, when
// `error` is given, a message fit for the command line.
std::optional<AdsMode> ParseAdsMode(std::string_view text, std::string* error = nullptr);
// The text ParseAdsMode reads back.
std::string AdsModeText(const AdsMode& mode);
// "AdShowFailReal", "AdIsNotReady", "AdIsReadyCannotShow" or the number.
std::string AdShowFailName(int code);

}  // namespace vindrel
