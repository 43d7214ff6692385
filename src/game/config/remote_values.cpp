/*
 * Checks a delivered JSON value against the wanted type and range before it is written to the
 * caller's variable. The overloads of ReadRemoteValue do this per type, and ReadRemoteList adds
 * its element rules on top of the list overload. Lists are built in a local vector and moved out
 * only when complete, so a failure halfway leaves the caller's list whole.
 */
#include "game/config/remote_values.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace vindrel {

namespace {

std::string Shown(const nlohmann::json& value) {
    std::string text = value.dump();
    // Keeps log lines short: longer text is cut to 37 characters plus three dots, 40 in all.
    return text.size() > 40 ? text.substr(0, 37) + "..." : text;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// One list element: decimal digits with an optional sign, blanks around it.
bool ParseElement(const std::string& text, size_t begin, size_t end, int& out) {
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    // Nothing between two commas, as in 5,,7, or after a last comma, as in 5, is refused and not
    // skipped.
    if (begin == end) return false;
    bool negative = text[begin] == '-';
    if (negative || text[begin] == '+') ++begin;
    // A sign alone is not a number.
    if (begin == end) return false;
    int64_t v = 0;
    for (size_t i = begin; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + (text[i] - '0');
        // The bound is one past the int maximum, 2147483648, so that -2147483648 still gets
        // through; the positive form is refused below. Stopping here also keeps v from overflowing
        // on a long run of digits.
        if (v > int64_t(std::numeric_limits<int>::max()) + 1) return false;
    }
    if (negative) v = -v;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = int(v);
    return true;
}

}  // namespace

bool ReadRemoteValue(const nlohmann::json& value, int& out, std::string& why) {
    if (!value.is_number_integer()) {
        why = "wants a whole number, got " + Shown(value);
        return false;
    }
    // The library stores unsigned and signed integers apart. A large unsigned value read as
    // int64_t could turn negative and seem to fit, so it is compared as uint64_t.
    const bool fits = value.is_number_unsigned()
                          ? value.get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max())
                          : value.get<int64_t>() >= std::numeric_limits<int>::min() &&
                                value.get<int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) {
        why = "is out of range: " + Shown(value);
        return false;
    }
    out = value.get<int>();
    return true;
}

bool ReadRemoteValue(const nlohmann::json& value, float& out, std::string& why) {
    // Whole numbers are accepted too, so 18 gives 18.0. The size is checked as a double because
    // 1e39, for example, is finite there but does not fit a float.
    if (!value.is_number() || !std::isfinite(value.get<double>()) ||
        std::fabs(value.get<double>()) > double(std::numeric_limits<float>::max())) {
        why = "wants a number, got " + Shown(value);
        return false;
    }
    out = value.get<float>();
    return true;
}

bool ReadRemoteValue(const nlohmann::json& value, bool& out, std::string& why) {
    if (!value.is_boolean()) {
        why = "wants true or false, got " + Shown(value);
        return false;
    }
    out = value.get<bool>();
    return true;
}

bool ReadRemoteValue(const nlohmann::json& value, std::string& out, std::string& why) {
    if (!value.is_string()) {
        why = "wants a text, got " + Shown(value);
        return false;
    }
    out = value.get<std::string>();
    return true;
}

bool ReadRemoteValue(const nlohmann::json& value, std::vector<int>& out, std::string& why) {
    if (!value.is_string()) {
        why = "wants comma-joined whole numbers as a text (\"5,10,20\"), got " + Shown(value);
        return false;
    }
    const std::string& text = value.get_ref<const std::string&>();
    std::vector<int> list;
    size_t begin = 0;
    bool blank = true;
    for (char c : text) blank = blank && IsBlank(c);
    // A text of blanks alone is an empty list; in the loop it would fail as a missing element.
    if (!blank) {
        while (true) {
            // For "5, 10" the first round takes 5 up to the comma at position 1, and the second
            // starts at 2, drops the blank, takes 10 and ends because no comma follows.
            size_t comma = text.find(',', begin);
            size_t end = comma == std::string::npos ? text.size() : comma;
            int element = 0;
            if (!ParseElement(text, begin, end, element)) {
                why = "has \"" + text.substr(begin, end - begin).substr(0, 20) +
                      "\" where a whole number belongs: " + Shown(value);
                return false;
            }
            list.push_back(element);
            if (comma == std::string::npos) break;
            begin = comma + 1;
        }
    }
    out = std::move(list);
    return true;
}

bool ReadRemoteList(const nlohmann::json& value, std::vector<int>& out, bool required, std::string& why) {
    std::vector<int> list;
    if (!ReadRemoteValue(value, list, why)) return false;
    // The reader above accepts an empty text, so the stricter rule has to be tested here.
    if (required && list.empty()) {
        why = "is an empty list";
        return false;
    }
    // One bad element refuses the whole list: 5,0,7 fails with 0 as the reason and out keeps its
    // old content.
    for (int v : list)
        if (v < 1) {
            why = "holds " + std::to_string(v) + ", below 1";
            return false;
        }
    out = std::move(list);
    return true;
}

}  // namespace vindrel
