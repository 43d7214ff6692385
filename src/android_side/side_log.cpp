/*
 * Prefixes each line and passes it to the sink with its level; without a sink the level becomes a
 * leading tag on stderr, and info lines get none.
 */
#include "android_side/side_log.h"

#include <cstdio>
#include <string>

namespace vindrel {

void SideLog::Write(LogLevel level, std::string_view text) const {
    std::string line = "[WBNProxyJava] ";
    line += text;
    if (sink_) {
        sink_->Write(level, line);
        return;
    }
    const char* prefix = level == LogLevel::Error     ? "[error] "
                         : level == LogLevel::Warning ? "[warning] "
                                                      : "";
    std::fprintf(stderr, "%s%s\n", prefix, line.c_str());
}

}  // namespace vindrel
