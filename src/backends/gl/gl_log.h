// Part of the GL backends; no platform service of its own (it writes to a LogSink it is given).
//
// Problem reports of the GL backends: to the LogSink the app passed in, else to stderr.
#pragma once
#include <cstdio>
#include <string_view>

#include "platform/log_sink.h"

namespace vindrel::gl {

inline void Report(LogSink* sink, LogLevel level, std::string_view line) {
    if (sink) {
        sink->Write(level, line);
    } else {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }
}

}  // namespace vindrel::gl
