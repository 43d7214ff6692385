// The substitute SDK's settings: interstitial pacing, the addresses of its pages and the
// configuration values it answers for getConfigInt/getConfigString/getConfigBool.
//
// Read once from a JSON file at start:
//   { "interstitialFirstLevel": 3, "interstitialMinIntervalSeconds": 30,
//     "privacyUrl": "https://…", "agreementUrl": "https://…", "moreGamesUrl": "https://…",
//     "reviewUrl": "https://…", "config": { "SomeKey": 5, "OtherKey": "text", "Flag": true } }
// Every field is optional. A missing, unreadable or broken file, or a field of the wrong type,
// is logged and leaves the defaults in place. Immutable after loading, so reads need no lock.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "android_side/side_log.h"

namespace vindrel {

struct AndroidSideSettings {
    int interstitialFirstLevel = 3;  // no interstitial before this level has started
    double interstitialMinIntervalSeconds = 30.0;
    std::string privacyUrl;
    std::string agreementUrl;
    std::string moreGamesUrl;
    std::string reviewUrl;
    nlohmann::json config = nlohmann::json::object();

    // The configured value under `key` when it reads as the asked type, else the default.
    // Ints also read from integral numbers and decimal strings; bools from "true"/"false"
    // and 0/1; strings from any scalar.
    int ConfigInt(std::string_view key, int defaultValue, const SideLog& log) const;
    std::optional<std::string> ConfigString(std::string_view key, std::optional<std::string> defaultValue,
                                            const SideLog& log) const;
    bool ConfigBool(std::string_view key, bool defaultValue, const SideLog& log) const;
};

// `defaults` with what the file at `path` sets; an empty path means the defaults alone.
AndroidSideSettings LoadAndroidSideSettings(const std::string& path, AndroidSideSettings defaults,
                                            const SideLog& log);

}  // namespace vindrel
