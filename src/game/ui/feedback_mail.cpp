/*
 * Builds a mailto link for feedback, with a report of device facts as its body. FeedbackMailUrl
 * encodes subject and body but inserts the address as it is, so the address has to pass
 * IsPlainMailAddress beforehand.
 */
#include "game/ui/feedback_mail.h"

#include "platform/device_info.h"

namespace vindrel {

namespace {

constexpr const char* MAIL_NL = "\n";
constexpr const char* MAIL_APP_VERSION = "1.1.2";

bool IsUnreservedUriChar(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// A device fact on one line: a platform's answer never breaks the report's layout.
std::string OneReportLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text.empty() ? "unknown" : text;
}

}  // namespace

std::string EncodeUriComponent(std::string_view text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    // Three characters a byte is the worst case, so the string does not grow again.
    out.reserve(text.size() * 3);
    for (char ch : text) {
        // Unsigned, or a byte above 7F could give a negative index into HEX. UTF-8 text is escaped
        // byte by byte: é becomes %C3%A9.
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreservedUriChar(c)) {
            out += ch;
        } else {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 0xF];
        }
    }
    return out;
}

// Tests what could break the link, not whether the mailbox exists: one @ with text on both sides,
// and no blanks, control characters or signs with a meaning in a URL.
bool IsPlainMailAddress(std::string_view address) {
    const size_t at = address.find('@');
    if (at == std::string_view::npos || at == 0 || at + 1 == address.size()) return false;
    if (address.find('@', at + 1) != std::string_view::npos) return false;
    for (char ch : address) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7F || ch == '?' || ch == '&' || ch == '#' || ch == '%') return false;
    }
    return true;
}

// A null device gives empty facts, which OneReportLine turns into "unknown", so the layout stays
// the same.
std::string FeedbackMailBody(const DeviceInfo* device) {
    std::string body;
    body += MAIL_NL;
    body += MAIL_NL;
    body += std::string(29, '-') + MAIL_NL;
    body += MAIL_NL;
    body += "Device   : " + OneReportLine(device ? device->DeviceModel() : "") + MAIL_NL;
    body += "OS       : " + OneReportLine(device ? device->OperatingSystem() : "") + MAIL_NL;
    body += std::string("Ver      : ") + MAIL_APP_VERSION + MAIL_NL;
    body += "Language : " + OneReportLine(device ? device->SystemLanguage() : "") + MAIL_NL;
    return body;
}

std::string FeedbackMailUrl(std::string_view address, std::string_view subject, std::string_view body) {
    return "mailto:" + std::string(address) + "?subject=" + EncodeUriComponent(subject) +
           "&body=" + EncodeUriComponent(body);
}

}  // namespace vindrel
