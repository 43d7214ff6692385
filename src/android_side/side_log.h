// The substitute SDK's log: lines prefixed "[WBNProxyJava] " to the sink it was given, or to
// stderr when it has none (this layer cannot reach the engine's log). Thread-safe as its sink.
#pragma once
#include <string_view>

#include "platform/log_sink.h"

namespace vindrel {

class SideLog {
  public:
    explicit SideLog(LogSink* sink) : sink_(sink) {}
    void Info(std::string_view text) const { Write(LogLevel::Info, text); }
    void Warning(std::string_view text) const { Write(LogLevel::Warning, text); }
    void Error(std::string_view text) const { Write(LogLevel::Error, text); }
    void Write(LogLevel level, std::string_view text) const;

  private:
    LogSink* sink_;
};

}  // namespace vindrel
