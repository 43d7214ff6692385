// DeviceInfo of a POSIX desktop; see posix_device_info.h.
#include "backends/headless/posix_device_info.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

namespace vindrel {

namespace {

// ISO 639-1 codes of the languages a player is likely to have, with their English names.
constexpr std::pair<std::string_view, std::string_view> LOCALE_LANGUAGES[] = {
    {"af", "Afrikaans"},  {"ar", "Arabic"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"ca", "Catalan"},    {"cs", "Czech"},      {"da", "Danish"},     {"de", "German"},
    {"el", "Greek"},      {"en", "English"},    {"es", "Spanish"},    {"et", "Estonian"},
    {"eu", "Basque"},     {"fa", "Persian"},    {"fi", "Finnish"},    {"fo", "Faroese"},
    {"fr", "French"},     {"he", "Hebrew"},     {"hi", "Hindi"},      {"hr", "Croatian"},
    {"hu", "Hungarian"},  {"id", "Indonesian"}, {"is", "Icelandic"},  {"it", "Italian"},
    {"ja", "Japanese"},   {"ko", "Korean"},     {"lt", "Lithuanian"}, {"lv", "Latvian"},
    {"ms", "Malay"},      {"nb", "Norwegian"},  {"nl", "Dutch"},      {"nn", "Norwegian"},
    {"no", "Norwegian"},  {"pl", "Polish"},     {"pt", "Portuguese"}, {"ro", "Romanian"},
    {"ru", "Russian"},    {"sk", "Slovak"},     {"sl", "Slovenian"},  {"sr", "Serbian"},
    {"sv", "Swedish"},    {"th", "Thai"},       {"tr", "Turkish"},    {"uk", "Ukrainian"},
    {"vi", "Vietnamese"}, {"zh", "Chinese"},
};

// Strips whitespace at both ends. The second search runs backwards, and base() turns its result
// into the position just past the last kept character. The lambda takes unsigned char because
// isspace is undefined for negative values.
std::string TrimOsText(std::string text) {
    auto space = [](unsigned char c) { return std::isspace(c) != 0; };
    text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), space));
    text.erase(std::find_if_not(text.rbegin(), text.rend(), space).base(), text.end());
    return text;
}

// A file that cannot be opened gives an empty string, which the constructor treats as having no
// value.
std::string ReadSmallFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first locale variable set: the one that decides the language of messages.
std::string_view MessagesLocale() {
    // A variable that is set but empty counts as unset, so the next one is tried. The returned
    // view points into the environment and must be used before that changes.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value) return value;
    return {};
}

}  // namespace

std::string PosixDeviceInfo::LanguageNameOfLocale(std::string_view locale) {
    // Cuts at the first separator, or keeps the whole text when there is none: "pt-BR" becomes
    // "pt" and then "Portuguese", "C.UTF-8" becomes "c" and then "English".
    std::string code(locale.substr(0, locale.find_first_of("_.@-")));
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::tolower(c); });
    if (code.empty() || code == "c" || code == "posix") return "English";
    for (const auto& [iso, name] : LOCALE_LANGUAGES)
        if (iso == code) return std::string(name);
    return code;
}

std::string PosixDeviceInfo::PrettyNameOfOsRelease(std::string_view text) {
    std::istringstream lines{std::string(text)};
    for (std::string line; std::getline(lines, line);) {
        line = TrimOsText(line);
        // rfind at position 0 is a prefix test; the 12 below is the length of that prefix.
        if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
        std::string value = TrimOsText(line.substr(12));
        // The length check keeps a lone quote from being taken as both the opening and the closing
        // one.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        std::string out;  // os-release escapes quotes, dollars, backquotes and backslashes
        for (size_t i = 0; i < value.size(); ++i) {
            // Drops the backslash and keeps the next character as it is, so an escaped dollar
            // becomes a plain one. A backslash at the very end stays.
            if (value[i] == '\\' && i + 1 < value.size()) ++i;
            out += value[i];
        }
        return TrimOsText(out);
    }
    return {};
}

// Each source may be missing by itself, so the texts are pieced together from what was found:
// without a product name on x86_64 the model is "Computer (x86_64)", and without a distribution
// the system is the kernel alone.
PosixDeviceInfo::PosixDeviceInfo() {
    utsname uts{};
    const bool haveUts = uname(&uts) == 0;
    const std::string machine = haveUts ? uts.machine : "";
    std::string product = TrimOsText(ReadSmallFile("/sys/devices/virtual/dmi/id/product_name"));
    model_ = (product.empty() ? "Computer" : product) + (machine.empty() ? "" : " (" + machine + ")");

    std::string distribution = PrettyNameOfOsRelease(ReadSmallFile("/etc/os-release"));
    if (distribution.empty()) distribution = PrettyNameOfOsRelease(ReadSmallFile("/usr/lib/os-release"));
    const std::string kernel = haveUts ? std::string(uts.sysname) + " " + uts.release : "";
    if (distribution.empty())
        system_ = kernel.empty() ? "Unknown OS" : kernel;
    else
        system_ = kernel.empty() ? distribution : distribution + ", " + kernel;

    language_ = LanguageNameOfLocale(MessagesLocale());
}

}  // namespace vindrel
