/*
 * Sends each log line, under one mutex, to stderr, to an optional file and to the registered
 * sinks, with the level prefix on the first two only. The free functions pick the level and pass
 * the line to the single logger. A capture registers itself as a sink on construction and
 * unregisters on destruction, storing copies of the lines in between under a mutex of its own.
 */
#include "engine/log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <fmt/format.h>

namespace vindrel {

namespace {
const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "[warning] ";
        case LogLevel::Error:
            return "[error] ";
        default:
            return "";
    }
}
}  // namespace

std::string FloatText(float value) {
    // fmt would print nan and inf, so the log's own spellings are chosen first and only finite
    // values reach the format call.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return fmt::format("{}", value);
}

void Log(std::string_view line) {
    Logger::Get().Write(LogLevel::Info, line);
}
void LogWarning(std::string_view line) {
    Logger::Get().Write(LogLevel::Warning, line);
}
void LogError(std::string_view line) {
    Logger::Get().Write(LogLevel::Error, line);
}

Logger& Logger::Get() {
    static Logger logger;
    return logger;
}

void Logger::Write(LogLevel level, std::string_view line) {
    std::lock_guard lock(mutex_);
    // A string_view need not end in a null character, so the precision bounds the read.
    if (stderr_) std::fprintf(stderr, "%s%.*s\n", Prefix(level), int(line.size()), line.data());
    if (file_) {
        std::fprintf(file_, "%s%.*s\n", Prefix(level), int(line.size()), line.data());
        std::fflush(file_);
    }
    // Sinks run with the mutex held, so a sink must not log, add or remove sinks from its Write:
    // that would lock the same mutex again.
    for (LogSink* sink : sinks_) sink->Write(level, line);
}

void Logger::SetStderr(bool on) {
    std::lock_guard lock(mutex_);
    stderr_ = on;
}

bool Logger::SetFile(const std::string& path) {
    std::lock_guard lock(mutex_);
    if (file_) std::fclose(file_);
    file_ = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
    return path.empty() || file_ != nullptr;
}

void Logger::AddSink(LogSink* sink) {
    std::lock_guard lock(mutex_);
    sinks_.push_back(sink);
}

void Logger::RemoveSink(LogSink* sink) {
    std::lock_guard lock(mutex_);
    sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), sink), sinks_.end());
}

LogCapture::LogCapture(bool quiet) : restoreStderr_(quiet) {
    if (quiet) Logger::Get().SetStderr(false);
    Logger::Get().AddSink(this);
}

LogCapture::~LogCapture() {
    // Once this returns, no Write can still be running on this object, because the logger calls
    // its sinks under the mutex that removal takes.
    Logger::Get().RemoveSink(this);
    if (restoreStderr_) Logger::Get().SetStderr(true);
}

void LogCapture::Write(LogLevel level, std::string_view line) {
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(line)});
}

std::vector<LogCapture::Line> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::vector<std::string> LogCapture::Texts() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (auto& l : lines_) out.push_back(l.text);
    return out;
}

bool LogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

int LogCapture::Count(std::string_view text) const {
    std::lock_guard lock(mutex_);
    return int(std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.text == text; }));
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace vindrel
