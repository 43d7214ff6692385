/*
 * Loads the settings from a JSON file over the given defaults and answers typed lookups in its
 * configuration values. Loading treats each field on its own: one of the wrong type is logged and
 * skipped while the others still apply. Lookups convert a value when they are called, through the
 * same readers, so a mismatch there shows up as a warning and the caller's default. A key that is
 * absent gives the default without a log line.
 */
#include "android_side/settings.h"
#include "platform/read_file.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace vindrel {

namespace {

using json = nlohmann::json;

// Returns null for an absent key. A key set to JSON null is still found, so it reaches the type
// checks and their warning. The pointer refers into `config` and must not outlive it.
const json* Find(const json& config, std::string_view key) {
    auto it = config.find(std::string(key));
    return it == config.end() ? nullptr : &*it;
}

// Gives nothing when the value does not read as an int, leaving the default and the warning to the
// caller.
std::optional<int> ReadInt(const json& v) {
    if (v.is_number_integer()) {
        auto n = v.get<int64_t>();
        if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) return int(n);
    } else if (v.is_number_unsigned()) {
        auto n = v.get<uint64_t>();
        if (n <= uint64_t(std::numeric_limits<int>::max())) return int(n);
    } else if (v.is_number_float()) {
        double d = v.get<double>();
        // 5.0 reads as 5, while 5.5 fails the trunc test. The range is tested before the cast
        // because converting a double that an int cannot hold is undefined.
        if (std::trunc(d) == d && d >= std::numeric_limits<int>::min() &&
            d <= std::numeric_limits<int>::max())
            return int(d);
    } else if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        int n = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
        // The whole string must be used up: "12" gives 12, but "12px" stops early and is refused,
        // and so is a number too large for int.
        if (ec == std::errc() && end == s.data() + s.size() && !s.empty()) return n;
    }
    return std::nullopt;
}

std::optional<bool> ReadBool(const json& v) {
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number_integer() || v.is_number_unsigned()) {
        auto n = v.get<int64_t>();
        // Other integers do not count as true: 2 is refused, and so is the float 1.0, which never
        // enters this branch.
        if (n == 0 || n == 1) return n == 1;
    }
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        if (s == "true" || s == "1") return true;
        if (s == "false" || s == "0") return false;
    }
    return std::nullopt;
}

// `out` comes in holding the default, so an absent key or a wrong type just leaves it as it is.
void ReadUrl(const json& root, const char* key, std::string& out, const SideLog& log) {
    const json* v = Find(root, key);
    if (!v) return;
    if (v->is_string()) {
        out = v->get<std::string>();
    } else {
        log.Warning(fmt::format("settings: \"{}\" must be a string; kept '{}'", key, out));
    }
}

}  // namespace

int AndroidSideSettings::ConfigInt(std::string_view key, int defaultValue, const SideLog& log) const {
    const json* v = Find(config, key);
    if (!v) return defaultValue;
    if (std::optional<int> n = ReadInt(*v)) return *n;
    log.Warning(
        fmt::format("getConfigInt: '{}' is not an int ({}); default {}", key, v->dump(), defaultValue));
    return defaultValue;
}

std::optional<std::string> AndroidSideSettings::ConfigString(std::string_view key,
                                                             std::optional<std::string> defaultValue,
                                                             const SideLog& log) const {
    const json* v = Find(config, key);
    if (!v) return defaultValue;
    if (v->is_string()) return v->get<std::string>();
    // dump gives the JSON text, so 5 becomes "5" and true becomes "true". Null, arrays and objects
    // go on to the warning.
    if (v->is_number() || v->is_boolean()) return v->dump();
    log.Warning(fmt::format("getConfigString: '{}' is not a string ({}); default used", key, v->dump()));
    return defaultValue;
}

bool AndroidSideSettings::ConfigBool(std::string_view key, bool defaultValue, const SideLog& log) const {
    const json* v = Find(config, key);
    if (!v) return defaultValue;
    if (std::optional<bool> b = ReadBool(*v)) return *b;
    log.Warning(
        fmt::format("getConfigBool: '{}' is not a bool ({}); default {}", key, v->dump(), defaultValue));
    return defaultValue;
}

AndroidSideSettings LoadAndroidSideSettings(const std::string& path, AndroidSideSettings defaults,
                                            const SideLog& log) {
    if (path.empty()) return defaults;
    std::string text;
    if (!ReadFile(path, text)) {
        log.Warning(fmt::format("settings: cannot read '{}'; using the defaults", path));
        return defaults;
    }
    // With the last argument false, a syntax error gives a discarded value instead of an
    // exception; the next test relies on that.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        log.Error(fmt::format("settings: '{}' is not a JSON object; using the defaults", path));
        return defaults;
    }

    AndroidSideSettings s = defaults;
    for (const auto& [key, value] : root.items()) {
        if (key == "interstitialFirstLevel") {
            // ReadInt also takes strings, which suits configuration values but not this field, so
            // "3" is refused here while 3 and 3.0 pass.
            if (std::optional<int> n = ReadInt(value); n && value.is_number()) {
                s.interstitialFirstLevel = *n;
            } else {
                log.Warning(
                    fmt::format("settings: \"{}\" must be an int; kept {}", key, s.interstitialFirstLevel));
            }
        } else if (key == "interstitialMinIntervalSeconds") {
            // The type test must come first, since get<double> throws on a value such as a string.
            if (value.is_number() && value.get<double>() >= 0 && std::isfinite(value.get<double>())) {
                s.interstitialMinIntervalSeconds = value.get<double>();
            } else {
                log.Warning(fmt::format("settings: \"{}\" must be a number of seconds >= 0; kept {}", key,
                                        s.interstitialMinIntervalSeconds));
            }
        } else if (key == "config") {
            if (value.is_object()) {
                // Replaces the default configuration as a whole; keys set only in the defaults are
                // not merged in.
                s.config = value;
            } else {
                log.Warning("settings: \"config\" must be an object; no configuration values");
            }
        } else if (key != "privacyUrl" && key != "agreementUrl" && key != "moreGamesUrl" &&
                   key != "reviewUrl") {
            log.Warning(fmt::format("settings: unknown key \"{}\" ignored", key));
        }
    }
    // The loop above names the page addresses only to keep them from being reported as unknown;
    // their values are read here.
    ReadUrl(root, "privacyUrl", s.privacyUrl, log);
    ReadUrl(root, "agreementUrl", s.agreementUrl, log);
    ReadUrl(root, "moreGamesUrl", s.moreGamesUrl, log);
    ReadUrl(root, "reviewUrl", s.reviewUrl, log);
    return s;
}

}  // namespace vindrel
