// Where log lines end up: stderr, a file, a test capture, the browser console.
#pragma once
#include <string_view>

namespace vindrel {

enum class LogLevel { Info, Warning, Error };

class LogSink {
  public:
    virtual ~LogSink() = default;
    // Called with one complete line (no trailing newline), possibly from any thread.
    virtual void Write(LogLevel level, std::string_view line) = 0;
};

}  // namespace vindrel
