/*
 * Turns stored text back into a typed value, strictly: the whole text must be a number of the
 * wanted type, otherwise the result is empty. Strings pass through unchanged.
 */
#include "platform/pref_repair.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace vindrel {

std::optional<PrefValue> ParsePrefValueText(PrefType type, std::string_view text) {
    if (type == PrefType::String) return PrefValue(std::string(text));
    if (text.empty() || text.size() > 64) return std::nullopt;
    const std::string s(text);
    if (type == PrefType::Int) {
        const size_t digits = (s[0] == '-' || s[0] == '+') ? 1 : 0;
        // A sign alone, such as "-", has no digits to read.
        if (digits == s.size()) return std::nullopt;
        for (size_t i = digits; i < s.size(); ++i)
            if (s[i] < '0' || s[i] > '9') return std::nullopt;
        // strtoll reports overflow only through errno, so an old error must be cleared first.
        // "3000000000" fits a long long but fails the int range below.
        errno = 0;
        const long long v = std::strtoll(s.c_str(), nullptr, 10);
        if (errno != 0 || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return std::nullopt;
        return PrefValue(int(v));
    }
    if (s == "nan") return PrefValue(std::numeric_limits<float>::quiet_NaN());
    if (s == "inf") return PrefValue(std::numeric_limits<float>::infinity());
    if (s == "-inf") return PrefValue(-std::numeric_limits<float>::infinity());
    // Decimal notation only: strtof would also take hex floats, "infinity" and leading blanks.
    for (char c : s)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const float v = std::strtof(s.c_str(), &end);
    // The end check rejects text with a numeric start only, such as "1-2" or "1.5e"; "1e50" is too
    // large for a float.
    if (end != s.c_str() + s.size() || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
    return PrefValue(v);
}

}  // namespace vindrel
