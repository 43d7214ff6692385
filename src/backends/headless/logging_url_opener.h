// Platform service: UrlOpener for headless runs, which have nobody to show a page to: an
// address is written to the log instead of opened, for tests and support. Like the other
// targets it takes only http, https and mailto addresses without spaces or control characters.
#pragma once
#include <string_view>

#include "platform/log_sink.h"
#include "platform/url_opener.h"

namespace vindrel {

class LoggingUrlOpener final : public UrlOpener {
  public:
    // `log` (may be null) receives "url opener: " + the address, or the refusal as a warning.
    explicit LoggingUrlOpener(LogSink* log = nullptr) : log_(log) {}
    bool Open(std::string_view url) override;

  private:
    LogSink* log_;
};

}  // namespace vindrel
