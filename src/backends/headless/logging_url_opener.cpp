// UrlOpener that logs (headless); see logging_url_opener.h.
#include "backends/headless/logging_url_opener.h"

#include <string>

namespace vindrel {

// Lets IsOpenableUrl decide and logs the outcome; the result is the same with or without a log,
// and a refused address is still written out in full.
bool LoggingUrlOpener::Open(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        if (log_) log_->Write(LogLevel::Warning, "url opener: refused " + std::string(url));
        return false;
    }
    if (log_) log_->Write(LogLevel::Info, "url opener: " + std::string(url));
    return true;
}

}  // namespace vindrel
