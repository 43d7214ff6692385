// UrlOpener that logs (headless); see logging_url_opener.h.
#include "backends/headless/logging_url_opener.h"

#include <string>

namespace vindrel {

namespace {

bool LoggingOpenerAccepts(std::string_view url) {
    const bool scheme =
        url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0 || url.rfind("mailto:", 0) == 0;
    if (!scheme) return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    return true;
}

}  // namespace

bool LoggingUrlOpener::Open(std::string_view url) {
    if (!LoggingOpenerAccepts(url)) {
        if (log_) log_->Write(LogLevel::Warning, "url opener: refused " + std::string(url));
        return false;
    }
    if (log_) log_->Write(LogLevel::Info, "url opener: " + std::string(url));
    return true;
}

}  // namespace vindrel
