// libFuzzer target for the replay parser and player. A replay it accepts must hold events the
// game can play (times and durations in range, finite window points, output files that stay
// in their folder), and playing it must move the pointer only to finite points and end.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/replay.h"

namespace {

using namespace vindrel;

bool Finite(Vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<ReplayEvent> events;
    std::string error;
    if (!ParseReplay(std::string(reinterpret_cast<const char*>(data), size), events, error)) {
        if (error.rfind("replay line ", 0) != 0) std::abort();  // the line is always named
        return 0;
    }
    for (const ReplayEvent& e : events) {
        if (!(e.t >= 0) || !std::isfinite(e.t) || !(e.duration >= 0) || !std::isfinite(e.duration) ||
            !Finite(e.position))
            std::abort();
        for (Vec2 p : e.points)
            if (!Finite(p)) std::abort();
        if ((e.type == ReplayEvent::Type::Screenshot || e.type == ReplayEvent::Type::DumpState) &&
            !IsConfinedOutputPath(e.file))
            std::abort();
    }
    ReplayPlayer player(events);
    ReplayHost host;
    host.pointer = [](int type, Vec2 at) {
        if (type < 0 || type > 2 || !Finite(at)) std::abort();
    };
    host.locate = [](const std::string&, Vec2& at) {
        at = {10, 10};
        return true;
    };
    host.answerLine = [] { return std::vector<Vec2>{{0, 0}, {100, 50}}; };
    host.pause = [](bool) {};
    host.network = [](bool) {};
    host.screenshot = [](const std::string&) {};
    host.dumpState = [](const std::string&) {};
    host.quit = [] {};
    // Every event's time, and the middle and end of each stroke, then past the end.
    std::vector<double> times;
    for (const ReplayEvent& e : events)
        times.insert(times.end(), {e.t, e.t + e.duration / 2, e.t + e.duration});
    times.push_back(player.EndTime() + 1);
    std::sort(times.begin(), times.end());
    for (double t : times) player.Step(t, host);
    if (!player.Done()) std::abort();
    return 0;
}
