// Replays: scripted input for tests and support, one JSON event per line.
//
//   {"t":1.0,"type":"down","x":270,"y":480}      also "move", "up" (window pixels, top-left)
//   {"t":1,"type":"stroke","points":[[x,y],...],"duration":0.5}
//   {"t":1,"type":"click","target":"Canvas/BtnNext"}   down and up at the object's centre
//   {"t":1,"type":"solve"}                          the current stage's answer line, over 0.5 s
//   {"t":1,"type":"pause"} / "resume" / "quit"
//   {"t":1,"type":"network-offline"} / "network-online"   the network as the game sees it
//   {"t":1,"type":"screenshot","file":"a.png"} / {"t":1,"type":"dump-state","file":"s.json"}
//
// `t` is unscaled seconds since the first frame of the scene the run plays (the game scene, or
// the one --scene names); an event applies at the first frame whose time is >= t. Strokes and
// solves move the pointer once per frame along their path. Every field is checked (a field an
// event does not have is an error too). Files are relative paths inside the run's output folder
// (--out-dir), never absolute and never through "..".
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/math.h"

namespace vindrel {

struct ReplayEvent {
    enum class Type {
        Down,
        Move,
        Up,
        Stroke,
        Click,
        Solve,
        Pause,
        Resume,
        NetworkOffline,
        NetworkOnline,
        Screenshot,
        DumpState,
        Quit
    };
    double t = 0;
    Type type = Type::Down;
    Vec2 position;
    std::vector<Vec2> points;
    double duration = 0.5;
    std::string target, file;
    int line = 0;
};

// A relative path with no ".." or "." part and no control character: one that stays inside the
// folder it is joined to.
bool IsConfinedOutputPath(const std::string& file);
// Reads a replay file; false with a message naming the bad line.
bool ParseReplay(const std::string& text, std::vector<ReplayEvent>& out, std::string& error);

// What a replay needs of the running game.
struct ReplayHost {
    std::function<void(int type, Vec2 window)> pointer;  // 0 down, 1 move, 2 up
    std::function<bool(const std::string& target, Vec2& window)> locate;
    std::function<std::vector<Vec2>()> answerLine;  // window pixels
    std::function<void(bool paused)> pause;
    std::function<void(bool online)> network;
    std::function<void(const std::string& file)> screenshot;
    std::function<void(const std::string& file)> dumpState;
    std::function<void()> quit;
};

class ReplayPlayer {
  public:
    explicit ReplayPlayer(std::vector<ReplayEvent> events) : events_(std::move(events)) {}
    // Applies everything due at `now` (seconds since the game scene's first frame).
    void Step(double now, const ReplayHost& host);
    // Time of the last event's end (strokes included).
    double EndTime() const;
    bool Done() const { return next_ >= events_.size() && !stroke_.active; }

  private:
    struct Stroke {
        bool active = false;
        std::vector<Vec2> points;
        double start = 0, duration = 0;
    };
    static Vec2 Along(const std::vector<Vec2>& points, double fraction);
    std::vector<ReplayEvent> events_;
    size_t next_ = 0;
    Stroke stroke_;
};

}  // namespace vindrel
