#include "app/replay.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include <nlohmann/json.hpp>

namespace vindrel {

namespace {
using nlohmann::json;

bool Point(const json& j, Vec2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return std::isfinite(out.x) && std::isfinite(out.y);
}
}  // namespace

bool ParseReplay(const std::string& text, std::vector<ReplayEvent>& out, std::string& error) {
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    static const std::pair<const char*, ReplayEvent::Type> TYPES[] = {
        {"down", ReplayEvent::Type::Down},
        {"move", ReplayEvent::Type::Move},
        {"up", ReplayEvent::Type::Up},
        {"stroke", ReplayEvent::Type::Stroke},
        {"click", ReplayEvent::Type::Click},
        {"solve", ReplayEvent::Type::Solve},
        {"pause", ReplayEvent::Type::Pause},
        {"resume", ReplayEvent::Type::Resume},
        {"network-offline", ReplayEvent::Type::NetworkOffline},
        {"network-online", ReplayEvent::Type::NetworkOnline},
        {"screenshot", ReplayEvent::Type::Screenshot},
        {"dump-state", ReplayEvent::Type::DumpState},
        {"quit", ReplayEvent::Type::Quit},
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        if (raw.find_first_not_of(" \t\r") == std::string::npos) continue;
        auto fail = [&](const std::string& why) {
            error = "replay line " + std::to_string(lineNo) + ": " + why + ": " + raw;
            return false;
        };
        json j = json::parse(raw, nullptr, false);
        if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
        if (!j.contains("t") || !j["t"].is_number() || !(j["t"].get<double>() >= 0))
            return fail("\"t\" must be seconds >= 0");
        if (!j.contains("type") || !j["type"].is_string()) return fail("\"type\" is missing");
        ReplayEvent e;
        e.t = j["t"].get<double>();
        e.line = lineNo;
        std::string type = j["type"].get<std::string>();
        auto it = std::find_if(std::begin(TYPES), std::end(TYPES), [&](auto& p) { return type == p.first; });
        if (it == std::end(TYPES)) return fail("unknown type \"" + type + "\"");
        e.type = it->second;
        using T = ReplayEvent::Type;
        switch (e.type) {
            case T::Down:
            case T::Move:
            case T::Up:
                if (!j.value("x", json()).is_number() || !j.value("y", json()).is_number())
                    return fail("needs x and y");
                e.position = {j["x"].get<float>(), j["y"].get<float>()};
                break;
            case T::Stroke:
                if (!j.contains("points") || !j["points"].is_array() || j["points"].empty())
                    return fail("needs a list of points");
                for (const json& p : j["points"]) {
                    Vec2 v;
                    if (!Point(p, v)) return fail("points must be [x, y] pairs");
                    e.points.push_back(v);
                }
                e.duration = j.value("duration", 0.5);
                if (!(e.duration >= 0)) return fail("duration must be >= 0");
                break;
            case T::Click:
                if (!j.contains("target") || !j["target"].is_string() ||
                    j["target"].get<std::string>().empty())
                    return fail("needs a target");
                e.target = j["target"].get<std::string>();
                break;
            case T::Screenshot:
            case T::DumpState:
                if (!j.contains("file") || !j["file"].is_string() || j["file"].get<std::string>().empty())
                    return fail("needs a file");
                e.file = j["file"].get<std::string>();
                break;
            default:
                break;
        }
        out.push_back(std::move(e));
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const ReplayEvent& a, const ReplayEvent& b) { return a.t < b.t; });
    return true;
}

double ReplayPlayer::EndTime() const {
    double end = 0;
    for (const ReplayEvent& e : events_) {
        double d =
            (e.type == ReplayEvent::Type::Stroke || e.type == ReplayEvent::Type::Solve) ? e.duration : 0;
        end = std::max(end, e.t + d);
    }
    return end;
}

Vec2 ReplayPlayer::Along(const std::vector<Vec2>& points, double fraction) {
    if (points.size() == 1) return points[0];
    double total = 0;
    for (size_t i = 1; i < points.size(); ++i) total += Vec2::Distance(points[i - 1], points[i]);
    double goal = std::clamp(fraction, 0.0, 1.0) * total;
    for (size_t i = 1; i < points.size(); ++i) {
        double len = Vec2::Distance(points[i - 1], points[i]);
        if (goal <= len && len > 0) return Lerp(points[i - 1], points[i], float(goal / len));
        goal -= len;
    }
    return points.back();
}

void ReplayPlayer::Step(double now, const ReplayHost& host) {
    // A stroke in progress moves once per frame, and ends with an up at its last point.
    if (stroke_.active) {
        double f = stroke_.duration > 0 ? (now - stroke_.start) / stroke_.duration : 1;
        if (f >= 1) {
            host.pointer(1, stroke_.points.back());
            host.pointer(2, stroke_.points.back());
            stroke_.active = false;
        } else {
            host.pointer(1, Along(stroke_.points, f));
        }
    }
    while (next_ < events_.size() && events_[next_].t <= now + 1e-9) {
        const ReplayEvent& e = events_[next_++];
        using T = ReplayEvent::Type;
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
                if (points.empty()) break;
                host.pointer(0, points.front());
                stroke_ = {true, points, e.t, e.duration};
                break;
            }
            case T::Click: {
                Vec2 at;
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
