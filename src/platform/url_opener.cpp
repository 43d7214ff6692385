/*
 * Judges an address by its text alone: length and forbidden bytes first, then the scheme, matched
 * in either case.
 */
#include "platform/url_opener.h"

#include <algorithm>
#include <cctype>

namespace vindrel {

namespace {
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}
}  // namespace

bool IsOpenableUrl(std::string_view url) {
    if (url.size() > 8192) return false;
    if (std::any_of(url.begin(), url.end(), [](char c) {
            // Where char is signed, bytes above 0x7F would be negative and fail the test below as
            // control characters.
            const auto u = static_cast<unsigned char>(c);
            return u <= 0x20 || u == 0x7F;
        }))
        return false;
    if (StartsWithNoCase(url, "mailto:")) return url.size() > 7;
    for (std::string_view scheme : {"https://", "http://"}) {
        if (!StartsWithNoCase(url, scheme)) continue;
        std::string_view rest = url.substr(scheme.size());
        return !rest.empty() && rest.find_first_of("/?#") != 0;
    }
    return false;
}

}  // namespace vindrel
