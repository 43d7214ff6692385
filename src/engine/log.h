// The engine's log: plain lines to stderr, an optional file and any installed capture.
//
// This is the one process-wide service of the engine (the game logs from static helpers and
// from SDK threads, as the engine's log is used everywhere). Thread-safe.
#pragma once
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log_sink.h"

namespace vindrel {

void Log(std::string_view line);
void LogWarning(std::string_view line);
void LogError(std::string_view line);

// Routes log lines. Stderr is on by default; tests switch it off to keep output quiet.
class Logger {
  public:
    static Logger& Get();
    void Write(LogLevel level, std::string_view line);
    void SetStderr(bool on);
    // Also appends every line to the file (empty path closes it). Returns false if it cannot open.
    bool SetFile(const std::string& path);
    void AddSink(LogSink* sink);
    void RemoveSink(LogSink* sink);

  private:
    Logger() = default;
    std::mutex mutex_;
    bool stderr_ = true;
    std::FILE* file_ = nullptr;
    std::vector<LogSink*> sinks_;
};

// Hands the lines of code that cannot include the engine (backends, the SDK side) to the log.
class LoggerSink final : public LogSink {
  public:
    void Write(LogLevel level, std::string_view line) override { Logger::Get().Write(level, line); }
};

// How log lines write values: a float in shortest round-trip decimal ("0.8", "NaN",
// "Infinity"), a bool as "True" or "False".
std::string FloatText(float value);
inline const char* BoolText(bool value) {
    return value ? "True" : "False";
}

// Records every line written while it lives; tests assert lines exactly.
class LogCapture final : public LogSink {
  public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    explicit LogCapture(bool quiet = true);
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(LogLevel level, std::string_view line) override;
    std::vector<Line> Lines() const;
    std::vector<std::string> Texts() const;
    bool Contains(std::string_view text) const;
    // Number of lines whose text equals `text` exactly.
    int Count(std::string_view text) const;
    void Clear();

  private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
    bool restoreStderr_;
};

}  // namespace vindrel
