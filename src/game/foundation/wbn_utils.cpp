/*
 * Reads and writes ints and strings in the shared PrefStore. Getters and setters both build the
 * stored name with PrefixedKey, so a value is found again under the caller's key.
 */
#include "game/foundation/wbn_utils.h"

#include <fmt/format.h>

#include "engine/services.h"
#include "platform/pref_store.h"

namespace vindrel {

// The key "level" becomes "Zorva_level"; a key passed in with the prefix already on it gets it
// twice.
std::string WBNUtils::PrefixedKey(std::string_view _key) {
    return fmt::format("{0}{1}", PREFIX, _key);
}

int WBNUtils::GetPrefsIntByKey(std::string_view _key, int _defaultValue) {
    return Prefs().GetInt(PrefixedKey(_key), _defaultValue);
}

void WBNUtils::SavePrefsIntByKeyValue(std::string_view _key, int _newValue) {
    Prefs().SetInt(PrefixedKey(_key), _newValue);
    Prefs().Save();
}

std::string WBNUtils::GetPrefsStringByKey(std::string_view _key, std::string_view _defaultValue) {
    return Prefs().GetString(PrefixedKey(_key), _defaultValue);
}

void WBNUtils::SavePrefsStringByKeyValue(std::string_view _key, std::string_view _newValue) {
    Prefs().SetString(PrefixedKey(_key), _newValue);
    Prefs().Save();
}

}  // namespace vindrel
