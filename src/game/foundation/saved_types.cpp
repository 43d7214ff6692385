/*
 * Compares the stored type of each listed entry with the type the game knows for its key. A
 * mismatch whose text parses is rewritten in place under the known type. Otherwise the text is
 * copied as a string to another key, and the original entry is left as it was.
 */
#include "game/foundation/saved_types.h"

#include <fmt/format.h>

#include "engine/log.h"
#include "game/foundation/pref_keys.h"
#include "platform/pref_repair.h"

namespace vindrel {

void RepairSavedTypes(PrefStore& store) {
    for (const PrefStore::Entry& e : store.List()) {
        const std::optional<PrefType> known = KnownPrefType(e.key);
        // Keys without a known type are skipped, as there is nothing to hold them to.
        if (!known || *known == e.type) continue;
        const std::string_view want = PrefTypeName(*known), have = PrefTypeName(e.type);
        if (std::optional<PrefValue> value = ParsePrefValueText(*known, e.value)) {
            if (const int* i = std::get_if<int>(&*value))
                store.SetInt(e.key, *i);
            else if (const float* f = std::get_if<float>(&*value))
                store.SetFloat(e.key, *f);
            else
                store.SetString(e.key, std::get<std::string>(*value));
            LogWarning(fmt::format("saved values: {} was saved as the {} \"{}\"; read as the {} {}", e.key,
                                   have, e.value, want, PrefValueText(*value)));
            continue;
        }
        // The callbacks let the choice of copy key depend on which keys exist and what text they
        // hold.
        const std::string copy = UnreadableCopyKey(
            e.key, e.value, [&store](const std::string& k) { return store.HasKey(k); },
            [&store](const std::string& k) { return store.GetString(k); });
        store.SetString(copy, e.value);
        LogError(
            fmt::format("saved values: {} holds the {} \"{}\", which is no {}; it reads as unset, and a copy "
                        "is kept under {}",
                        e.key, have, e.value, want, copy));
    }
}

}  // namespace vindrel
