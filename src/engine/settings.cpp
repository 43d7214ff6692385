/*
 * Turns a JSON object into typed look-ups that fall back to the caller's default. Text passes from
 * FromFile to FromText to the constructor, and whatever fails on the way yields an object without
 * values, so the getters need no error path. They all go through Find and check the stored type
 * before converting.
 */
#include "engine/settings.h"

#include <cstdint>

#include "engine/log.h"
#include "platform/read_file.h"

namespace vindrel {

Settings::Settings(nlohmann::json values) {
    // Anything but an object is dropped, so values_ stays an object and Find can search it by key.
    if (values.is_object()) values_ = std::move(values);
}

Settings Settings::FromFile(const std::string& path) {
    std::string text;
    if (!ReadFile(path, text)) {
        LogWarning("Settings: cannot read " + path + ", using built-in defaults");
        return {};
    }
    return FromText(text, path);
}

Settings Settings::FromText(const std::string& text, const std::string& origin) {
    // The last argument turns exceptions off; bad text comes back as a discarded value.
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        LogError("Settings: " + origin + " is not a JSON object, using built-in defaults");
        return {};
    }
    return Settings(std::move(parsed));
}

// The pointer leads into values_ and is good only while this object lives unchanged.
const nlohmann::json* Settings::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &*it;
}

bool Settings::Has(std::string_view key) const {
    return Find(key) != nullptr;
}

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) const {
    const nlohmann::json* v = Find(key);
    return v && v->is_string() ? v->get<std::string>() : std::string(defaultValue);
}

int Settings::GetInt(std::string_view key, int defaultValue) const {
    const nlohmann::json* v = Find(key);
    // A number written as 3.0 is not an integer to the parser and gives the default.
    if (!v || !v->is_number_integer()) return defaultValue;
    // A whole number past an int's range is no int either (it would wrap round).
    if (v->is_number_unsigned())
        return v->get<uint64_t>() <= uint64_t(INT32_MAX) ? v->get<int>() : defaultValue;
    const int64_t i = v->get<int64_t>();
    return i >= INT32_MIN && i <= INT32_MAX ? int(i) : defaultValue;
}

double Settings::GetDouble(std::string_view key, double defaultValue) const {
    const nlohmann::json* v = Find(key);
    // Whole numbers count too: 3 reads as 3.0.
    return v && v->is_number() ? v->get<double>() : defaultValue;
}

bool Settings::GetBool(std::string_view key, bool defaultValue) const {
    const nlohmann::json* v = Find(key);
    return v && v->is_boolean() ? v->get<bool>() : defaultValue;
}

}  // namespace vindrel
