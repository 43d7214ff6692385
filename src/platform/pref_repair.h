// What the stores and the game share for saved values that do not read as they should: a
// value whose text is a clean number of the type it should have is read as that type, and
// anything else is copied aside under "<KEY>.unreadable" before the key is written again, so
// a hand-edited or damaged value is never silently replaced.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/memory_pref_store.h"

namespace vindrel {

constexpr std::string_view UNREADABLE_SUFFIX = ".unreadable";

// `text` read as a value of `type`: for int a plain decimal integer that fits an int, for
// float a decimal number (or "nan", "inf", "-inf", as the stores write non-finite floats),
// for string the text itself. Nothing when it is not that clean.
std::optional<PrefValue> ParsePrefValueText(PrefType type, std::string_view text);

// Where `text`, the unreadable value of `key`, is kept: "<key>.unreadable", or the first of
// "<key>.unreadable.2", ".3" ... that is free or already holds exactly this text. `has` and
// `get` look at the store the copy goes into (get returns the string stored there).
template <class Has, class Get>
std::string UnreadableCopyKey(std::string_view key, std::string_view text, Has has, Get get) {
    std::string base = std::string(key) + std::string(UNREADABLE_SUFFIX);
    std::string candidate = base;
    for (int n = 2; n < 1000 && has(candidate) && get(candidate) != text; ++n)
        candidate = base + "." + std::to_string(n);
    return candidate;
}

}  // namespace vindrel
