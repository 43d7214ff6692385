// PrefStore in localStorage for the web target; see web_pref_store.h.
#include "backends/web/web_pref_store.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>

#include "backends/web/web_storage.h"
#include "platform/pref_repair.h"

namespace vindrel::web {

namespace {

// Converts typed preference values to one JSON document and back, and ties that document to
// browser storage. Load fills the inherited cache_ once, at construction. Saving goes through
// WritePending, which encodes all of cache_ and not just the pending keys. JSON text must be
// Unicode, so the UTF-8 check decides whether a string is stored as it is or as base64. Load also
// sets available_ and unavailableReason_, on which WritePending depends.
constexpr int FORMAT = 1;

// Decodes one code point per round and then checks its value. For the bytes C3 A9, the lead gives
// 3 and the next byte 0x29, so cp is (3 << 6) | 0x29 = 0xE9, which is in range for two bytes. An
// empty string is valid.
bool IsValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The top bits of the lead byte tell how many bytes follow. A stray continuation byte
        // (10xxxxxx) or a lead of F8 and above matches no case and gives -1.
        const int extra = c < 0x80           ? 0
                          : (c >> 5) == 0x6  ? 1
                          : (c >> 4) == 0xE  ? 2
                          : (c >> 3) == 0x1E ? 3
                                             : -1;
        // Tests the remaining length before the inner loop reads ahead: a lead byte that needs two
        // more must have at least three bytes left, itself included.
        if (extra < 0 || s.size() - i <= static_cast<size_t>(extra)) return false;
        uint32_t cp = extra == 0 ? c : c & (0x3Fu >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (next & 0x3Fu);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        static constexpr uint32_t MIN_FOR_LENGTH[] = {0, 0x80, 0x800, 0x10000};
        if (cp < MIN_FOR_LENGTH[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return false;
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

constexpr char BASE64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Packs three bytes into 24 bits and emits them as four 6-bit digits, with '=' where input ran
// out. "Hi" (48 69) gives the digits 18, 6 and 36 and one pad: "SGk=". Empty input gives empty
// text.
std::string ToBase64(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t n = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (i + 1 < bytes.size()) n |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 2]);
        out += BASE64[(n >> 18) & 63];
        out += BASE64[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? BASE64[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? BASE64[n & 63] : '=';
    }
    return out;
}

// The reverse of ToBase64, and strict: line breaks, spaces, missing padding or a foreign character
// make the whole text unreadable.
std::optional<std::string> FromBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    for (size_t i = 0; i < text.size(); i += 4) {
        uint32_t n = 0;
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + k];
            const char* at = c == '=' ? nullptr : std::strchr(BASE64, c);
            if (c == '=') {
                // Padding may stand only in the last two places of the last group, as one byte
                // already needs two digits.
                if (i + 4 != text.size() || k < 2) return std::nullopt;
                ++pad;
            } else if (!at || c == '\0' || pad) {
                return std::nullopt;
            }
            n = (n << 6) | static_cast<uint32_t>(at ? at - BASE64 : 0);
        }
        out += static_cast<char>((n >> 16) & 0xFF);
        // Each '=' takes one byte off the group: "SGk=" has one pad, so two bytes come out.
        if (pad < 2) out += static_cast<char>((n >> 8) & 0xFF);
        if (pad < 1) out += static_cast<char>(n & 0xFF);
    }
    return out;
}

// Expects a [type, value] pair. An empty result means the entry is unreadable, and Decode then
// keeps its text.
std::optional<PrefValue> DecodeEntry(const nlohmann::json& entry) {
    if (!entry.is_array() || entry.size() != 2 || !entry[0].is_string()) return std::nullopt;
    const std::string& type = entry[0].get_ref<const std::string&>();
    const nlohmann::json& v = entry[1];
    // Edited by hand into another form ("7" for an int, 0.5 for a float): read when clean.
    if ((type == "int" && v.is_string()) || (type == "float" && v.is_number()))
        return ParsePrefValueText(type == "int" ? PrefType::Int : PrefType::Float,
                                  v.is_string() ? v.get_ref<const std::string&>() : v.dump());
    if (type == "int" && v.is_number_integer()) {
        // Compared as 64-bit first, so 3000000000 is refused instead of being narrowed to a
        // different int.
        const auto i = v.get<int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
        return PrefValue(static_cast<int>(i));
    }
    if (type == "float" && v.is_string()) {
        const std::string& text = v.get_ref<const std::string&>();
        char* end = nullptr;
        const float f = std::strtof(text.c_str(), &end);
        // strtof stops at the first character it cannot use, so "0.5x" leaves end on the x and is
        // refused. Empty text needs its own test, because there end already points at the
        // terminator.
        if (text.empty() || *end != '\0') return std::nullopt;
        return PrefValue(f);
    }
    if (type == "string" && v.is_string()) return PrefValue(v.get<std::string>());
    if (type == "bytes" && v.is_string()) {
        std::optional<std::string> bytes = FromBase64(v.get_ref<const std::string&>());
        if (bytes) return PrefValue(std::move(*bytes));
    }
    return std::nullopt;
}

}  // namespace

WebPrefStore::WebPrefStore(PrefErrorReporter reportError, std::string storageKey)
    : CachedPrefStore(std::move(reportError)), storageKey_(std::move(storageKey)) {
    Load();
}

WebPrefStore::~WebPrefStore() {
    // Has to happen here and not in the base destructor: by then the WritePending override and
    // storageKey_ would be gone.
    Commit();
}

// dump throws on a string that is not UTF-8, so keys and string values are both checked before
// they enter the document.
std::string WebPrefStore::Encode(MemoryPrefStore& values) {
    nlohmann::json doc = {{"format", FORMAT}, {"values", nlohmann::json::object()}};
    nlohmann::json& out = doc["values"];
    for (const Entry& e : values.List()) {
        if (!IsValidUtf8(e.key)) continue;  // cannot be a JSON key; reported by the caller
        const PrefValue* v = values.Find(e.key);
        if (const int* i = std::get_if<int>(v)) {
            out[e.key] = {"int", *i};
        } else if (std::get_if<float>(v)) {
            out[e.key] = {"float", e.value};
        } else {
            const std::string& s = std::get<std::string>(*v);
            // Both forms come back from DecodeEntry as a plain string value, so callers do not see
            // which one was stored.
            out[e.key] = IsValidUtf8(s) ? nlohmann::json{"string", s} : nlohmann::json{"bytes", ToBase64(s)};
        }
    }
    return doc.dump();
}

// Replaces the contents of `out`. The failing returns come before the first Put, so a refused
// document leaves it empty.
bool WebPrefStore::Decode(std::string_view text, MemoryPrefStore& out, int& skipped, std::string& error) {
    out.Clear();
    skipped = 0;
    nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "not a JSON object";
        return false;
    }
    auto format = doc.find("format");
    auto values = doc.find("values");
    if (format == doc.end() || !format->is_number_integer() || format->get<int>() != FORMAT) {
        error = "unknown format";
        return false;
    }
    if (values == doc.end() || !values->is_object()) {
        error = "no values";
        return false;
    }
    // Collected first and stored after the loop, when the readable values are all in place. Stored
    // at once, a copy could be overwritten by a later entry that already has that name.
    std::vector<std::pair<std::string, std::string>> unreadable;
    for (auto it = values->begin(); it != values->end(); ++it) {
        std::optional<PrefValue> value = DecodeEntry(it.value());
        if (!value) {
            unreadable.push_back({it.key(), it.value().dump()});
            continue;
        }
        out.Put(it.key(), std::move(*value));
    }
    // The next commit writes the whole document: an entry left out would be gone, so its text
    // is kept under "<KEY>.unreadable" instead.
    for (const auto& [key, entry] : unreadable) {
        ++skipped;
        // The two lookups let the name be chosen against what `out` already holds, including
        // copies kept from an earlier load.
        const std::string copy = UnreadableCopyKey(
            key, entry, [&out](const std::string& k) { return out.HasKey(k); },
            [&out](const std::string& k) { return out.GetString(k); });
        out.Put(copy, entry);
    }
    return true;
}

void WebPrefStore::Load() {
    std::string text, error;
    const StorageRead read = StorageGet(storageKey_, text, error);
    if (read == StorageRead::Failed) {
        // Kept as a member because WritePending repeats the reason for later saves that cannot be
        // stored.
        unavailableReason_ = "the browser's storage cannot be used: " + error;
        Report("PrefStore: " + unavailableReason_ + "; saved values are kept in memory for this run");
        return;
    }
    available_ = true;
    if (read == StorageRead::Absent) return;  // a first run
    int skipped = 0;
    if (!Decode(text, cache_, skipped, error)) {
        cache_.Clear();
        const std::string aside = storageKey_ + ".corrupt-" + UtcStamp();
        std::string copyError;
        // The copy goes under a separate key and is tried before anything is saved, since the next
        // successful commit replaces the document under storageKey_. SetAsideKey stays empty if
        // the copy fails.
        if (StorageSet(aside, text, copyError)) {
            setAsideKey_ = aside;
            Report("PrefStore: the saved data in " + storageKey_ + " is unreadable (" + error +
                   "); copied it to " + aside + " and started a fresh store");
        } else {
            Report("PrefStore: the saved data in " + storageKey_ + " is unreadable (" + error +
                   ") and could not be copied aside (" + copyError + "); started a fresh store");
        }
        return;
    }
    if (skipped > 0)
        Report("PrefStore: " + std::to_string(skipped) + " unreadable entr" + (skipped == 1 ? "y" : "ies") +
               " in " + storageKey_ + " read as unset; their text is kept under <KEY>.unreadable");
}

// `pending` serves only for the count and the key check; what gets saved is the whole cache. False
// tells the caller that nothing was stored.
bool WebPrefStore::WritePending(const KeySet& pending) {
    if (!available_) {
        Report("PrefStore: " + std::to_string(pending.size()) +
               " change(s) not saved: " + unavailableReason_);
        return false;
    }
    // Encode leaves such a key out without a word, so it is reported here, in base64 to keep the
    // message readable. It does not make the commit fail: the other values are still saved.
    for (const std::string& key : pending)
        if (!IsValidUtf8(key)) Report("PrefStore: key is not UTF-8 text and is not saved: " + ToBase64(key));
    const std::string doc = Encode(cache_);
    std::string error;
    if (!StorageSet(storageKey_, doc, error)) {
        Report("PrefStore: saving " + std::to_string(pending.size()) + " change(s) to " + storageKey_ +
               " failed: " + error + "; they stay pending");
        return false;
    }
    return true;
}

}  // namespace vindrel::web
