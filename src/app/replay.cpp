/*
 * Turns replay text into a time-ordered list of events and plays it against a host. ParseReplay
 * makes one event from each line, checking the field names before the values its type needs, and
 * stops at the first bad line. ReplayPlayer keeps an index into that list and at most one stroke
 * in progress; each Step first advances the stroke, then applies the events that have come due.
 * Step needs the list sorted, because it stops at the first event still in the future.
 */
#include "app/replay.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

namespace vindrel {

namespace {
using nlohmann::json;
using T = ReplayEvent::Type;

// Bounds that keep a replay a finite run of real input.
constexpr double MAX_TIME = 24 * 3600.0;  // t: seconds since the scene's first frame
constexpr double MAX_DURATION = 3600.0;   // a stroke's length in seconds
constexpr double MAX_COORDINATE = 1e6;    // window pixels, either side of the window
constexpr size_t MAX_POINTS = 100000;     // points of one stroke

struct EventSpec {
    const char* name;
    T type;
    // These are the fields a type may carry, not those it must: a stroke's duration is listed yet
    // optional. The switch in ParseReplay enforces the required ones.
    std::vector<const char*> fields;  // besides "t" and "type"
};

// Hands out one shared table, so the begin and end iterators that ParseReplay takes from separate
// calls belong to the same vector.
const std::vector<EventSpec>& Specs() {
    static const std::vector<EventSpec> specs = {
        {"down", T::Down, {"x", "y"}},
        {"move", T::Move, {"x", "y"}},
        {"up", T::Up, {"x", "y"}},
        {"stroke", T::Stroke, {"points", "duration"}},
        {"click", T::Click, {"target"}},
        {"solve", T::Solve, {}},
        {"pause", T::Pause, {}},
        {"resume", T::Resume, {}},
        {"network-offline", T::NetworkOffline, {}},
        {"network-online", T::NetworkOnline, {}},
        {"screenshot", T::Screenshot, {"file"}},
        {"dump-state", T::DumpState, {"file"}},
        {"quit", T::Quit, {}},
    };
    return specs;
}

bool InRange(const json& j, double min, double max, double& out) {
    if (!j.is_number()) return false;
    // A number outside the range has already overwritten out when false is returned, so out is
    // only meaningful after true.
    out = j.get<double>();
    return std::isfinite(out) && out >= min && out <= max;
}

bool Coordinate(const json& j, float& out) {
    double v = 0;
    if (!InRange(j, -MAX_COORDINATE, MAX_COORDINATE, v)) return false;
    out = float(v);
    return true;
}

bool Point(const json& j, Vec2& out) {
    return j.is_array() && j.size() == 2 && Coordinate(j[0], out.x) && Coordinate(j[1], out.y);
}

bool PlainText(const std::string& s) {
    // Reading bytes as unsigned lets UTF-8 bytes above 0x7f pass; as negative chars they would
    // compare below 0x20 and be refused.
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f) return false;
    return !s.empty();
}

}  // namespace

bool IsConfinedOutputPath(const std::string& file) {
    // PlainText comes first because it refuses an empty string, on which front() and back() would
    // be undefined.
    if (!PlainText(file) || file.front() == '/' || file.back() == '/') return false;
    for (const std::filesystem::path& part : std::filesystem::path(file))
        if (part == ".." || part == ".") return false;
    return true;
}

// Events are appended to out, and those read before a bad line stay there when it returns false.
// The final sort also covers whatever out held before the call.
bool ParseReplay(const std::string& text, std::vector<ReplayEvent>& out, std::string& error) {
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        // Counted before blank lines are skipped, so the number in a message matches the line in
        // the file.
        ++lineNo;
        if (raw.find_first_not_of(" \t\r") == std::string::npos) continue;
        auto fail = [&](const std::string& why) {
            error = "replay line " + std::to_string(lineNo) + ": " + why + ": " + raw;
            return false;
        };
        json j = json::parse(raw, nullptr, false);
        if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
        ReplayEvent e;
        e.line = lineNo;
        if (!j.contains("t") || !InRange(j["t"], 0, MAX_TIME, e.t))
            return fail("\"t\" must be seconds from 0 to " + std::to_string(int(MAX_TIME)));
        if (!j.contains("type") || !j["type"].is_string()) return fail("\"type\" is missing");
        const std::string type = j["type"].get<std::string>();
        auto spec =
            std::find_if(Specs().begin(), Specs().end(), [&](const EventSpec& s) { return type == s.name; });
        if (spec == Specs().end()) return fail("unknown type \"" + type + "\"");
        e.type = spec->type;
        for (auto field = j.begin(); field != j.end(); ++field) {
            const std::string& key = field.key();
            if (key == "t" || key == "type") continue;
            if (std::none_of(spec->fields.begin(), spec->fields.end(),
                             [&](const char* f) { return key == f; }))
                return fail("a " + type + " event has no field \"" + key + "\"");
        }
        switch (e.type) {
            case T::Down:
            case T::Move:
            case T::Up:
                if (!j.contains("x") || !j.contains("y") || !Coordinate(j["x"], e.position.x) ||
                    !Coordinate(j["y"], e.position.y))
                    return fail("needs x and y, window pixels (numbers within 1e6)");
                break;
            case T::Stroke:
                if (!j.contains("points") || !j["points"].is_array() || j["points"].empty() ||
                    j["points"].size() > MAX_POINTS)
                    return fail("needs a list of 1 to " + std::to_string(MAX_POINTS) + " points");
                for (const json& p : j["points"]) {
                    Vec2 v;
                    if (!Point(p, v)) return fail("points must be [x, y] pairs of window pixels");
                    e.points.push_back(v);
                }
                if (j.contains("duration") && !InRange(j["duration"], 0, MAX_DURATION, e.duration))
                    return fail("duration must be seconds from 0 to " + std::to_string(int(MAX_DURATION)));
                break;
            case T::Click:
                if (!j.contains("target") || !j["target"].is_string() ||
                    !PlainText(j["target"].get<std::string>()))
                    return fail("needs a target, an object's name or path");
                e.target = j["target"].get<std::string>();
                break;
            case T::Screenshot:
            case T::DumpState:
                if (!j.contains("file") || !j["file"].is_string()) return fail("needs a file");
                e.file = j["file"].get<std::string>();
                if (!IsConfinedOutputPath(e.file))
                    return fail(
                        "the file must be a path inside the output folder (--out-dir), without \"..\"");
                break;
            // The other types have no fields of their own. A solve therefore keeps the default
            // duration of 0.5 seconds from ReplayEvent.
            default:
                break;
        }
        out.push_back(std::move(e));
    }
    // The sort must be stable: a down and an up with the same t have to reach the host in the
    // order they were written.
    std::stable_sort(out.begin(), out.end(),
                     [](const ReplayEvent& a, const ReplayEvent& b) { return a.t < b.t; });
    return true;
}

double ReplayPlayer::EndTime() const {
    double end = 0;
    for (const ReplayEvent& e : events_) {
        // Every event carries the default duration of 0.5, so it may count only for the types that
        // use it. A stroke at 2.0 lasting 0.5 ends at 2.5, later than a quit at 2.2.
        double d =
            (e.type == ReplayEvent::Type::Stroke || e.type == ReplayEvent::Type::Solve) ? e.duration : 0;
        end = std::max(end, e.t + d);
    }
    return end;
}

// Finds the point at a fraction of the polyline's length, not of its point count. For (0,0),
// (30,0), (30,10) and 0.9 the total is 40 and the goal 36; the first segment uses up 30, and the
// remaining 6 of 10 gives (30,6). The list must not be empty.
Vec2 ReplayPlayer::Along(const std::vector<Vec2>& points, double fraction) {
    if (points.size() == 1) return points[0];
    double total = 0;
    for (size_t i = 1; i < points.size(); ++i) total += Vec2::Distance(points[i - 1], points[i]);
    double goal = std::clamp(fraction, 0.0, 1.0) * total;
    for (size_t i = 1; i < points.size(); ++i) {
        double len = Vec2::Distance(points[i - 1], points[i]);
        // Repeated points make segments of length zero, which are passed over to avoid dividing by
        // zero.
        if (goal <= len && len > 0) return Lerp(points[i - 1], points[i], float(goal / len));
        goal -= len;
    }
    // Reached when all points coincide, or when rounding leaves the goal just past the last
    // segment.
    return points.back();
}

void ReplayPlayer::Step(double now, const ReplayHost& host) {
    // A stroke in progress moves once per frame, and ends with an up at its last point.
    if (stroke_.active) {
        // A duration of zero counts as finished, which avoids the division and ends the stroke on
        // the Step after its down.
        double f = stroke_.duration > 0 ? (now - stroke_.start) / stroke_.duration : 1;
        if (f >= 1) {
            host.pointer(1, stroke_.points.back());
            host.pointer(2, stroke_.points.back());
            stroke_.active = false;
        } else {
            host.pointer(1, Along(stroke_.points, f));
        }
    }
    // The tolerance lets an event fire on its frame when now falls short of t by rounding alone.
    // Several events can come due in one Step.
    while (next_ < events_.size() && events_[next_].t <= now + 1e-9) {
        const ReplayEvent& e = events_[next_++];
        switch (e.type) {
            case T::Down:
                host.pointer(0, e.position);
                break;
            case T::Move:
                host.pointer(1, e.position);
                break;
            case T::Up:
                host.pointer(2, e.position);
                break;
            case T::Stroke:
            case T::Solve: {
                std::vector<Vec2> points = e.type == T::Stroke ? e.points : host.answerLine();
                // Parsed strokes have at least one point, so only an empty answer line gets here;
                // the solve is then dropped without a down.
                if (points.empty()) break;
                host.pointer(0, points.front());
                // The stroke is timed from e.t and not from now, so a late frame does not lengthen
                // it: one due at 1.0 for 0.5 seconds but begun at 1.02 still ends on the first
                // frame at or after 1.5.
                stroke_ = {true, points, e.t, e.duration};
                break;
            }
            case T::Click: {
                Vec2 at;
                // An unknown target sends no pointer input, and the replay goes on with the next
                // event.
                if (host.locate(e.target, at)) {
                    host.pointer(0, at);
                    host.pointer(2, at);
                }
                break;
            }
            case T::Pause:
                host.pause(true);
                break;
            case T::Resume:
                host.pause(false);
                break;
            case T::NetworkOffline:
            case T::NetworkOnline:
                // This is the one callback that may be left empty; the others are called
                // unchecked, and an empty std::function throws.
                if (host.network) host.network(e.type == T::NetworkOnline);
                break;
            case T::Screenshot:
                host.screenshot(e.file);
                break;
            case T::DumpState:
                host.dumpState(e.file);
                break;
            case T::Quit:
                host.quit();
                break;
        }
    }
}

}  // namespace vindrel
