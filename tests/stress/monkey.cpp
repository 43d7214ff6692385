// vindrel_monkey EVENTS [SEED]: seeded random pointer storms over the game scene, its panels and
// the Showcase, checking the game's rules from the state dump after every event.
//
// Rounds start from players at different points (a new player at the consent panel, the day
// the rating panel is due, a pen gift near, the room affordable, a day far down the stage list)
// and from the Showcase. Each event is one of: a click on a named object on screen (mostly
// buttons, toggles, stars, cards and slots), a tap anywhere, a random stroke, the day's answer,
// a drag that wanders off the window (sometimes never released), a second finger, the app
// going to the background and back, or a pause in the input. After each the state dump must hold:
//   coins >= 0; the cleared level never decreases; once a day is set up (level 0 until then,
//   while the consent panel waits), the level is the cleared one + 1 unless a
//   day was chosen from the stage list (then it is at most that); coins <= the round's start +
//   10 x the days solved in the round (replays count) + the follow link's 100 when it was paid
//   in the round (the room only spends); the last stroke's correct points are no more than its
//   points.
// Sanitizers (the ASan build) catch the rest. The same EVENTS and SEED replay the same storm;
// with VINDREL_MONKEY_TRACE set in the environment, each event and its outcome is printed.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/headless_game.h"
#include "app/scene_dump.h"
#include "game/foundation/cleared_stage_level.h"
#include "game/foundation/total_coin.h"
#include "game/stage/automation.h"
#include "platform/memory_pref_store.h"

namespace vindrel {
namespace {

const std::string ASSETS = std::string(VINDREL_BINARY_DIR) + "/assets";
constexpr int EVENTS_PER_ROUND = 250;

struct Start {
    const char* name;
    const char* scene;
    int cleared;
    int coins;
    bool newPlayer;  // meets the consent panel
};

const Start STARTS[] = {
    {"a new player", "GameScene", 0, 0, true},
    {"day 5, the rating panel due", "GameScene", 4, 40, false},
    {"day 3, a pen gift near", "GameScene", 2, 20, false},
    {"day 12 with coins for the room", "GameScene", 11, 6000, false},
    {"day 150, far down the stage list", "GameScene", 149, 1490, false},
    {"coins near the limit", "GameScene", 20, 2147483600, false},
    {"the Showcase", "Showcase", 0, 0, false},
};

// What the rules need to remember between dumps.
struct Watch {
    bool started = false;
    int startCoins = 0;
    bool followPaidAtStart = false;
    int lastCleared = 0;
    int solved = 0;
    bool lastSucceeded = false;
    int lastLevel = 0;
    bool listShown = false;
};

class Monkey {
  public:
    Monkey(HeadlessGame& game, uint32_t seed) : game_(game), rng_(seed) {}

    // The state before the first event, which the rules compare with; false when it already
    // breaks one.
    bool Begin(Watch& watch, std::string& failure) { return Check(watch, failure); }

    // One event; false with the broken rule in `failure`.
    bool Step(Watch& watch, std::string& failure) {
        const int kind = Pick({30, 14, 14, 10, 8, 4, 5, 15});
        static const char* const NAMES[] = {"click",  "tap",         "stroke",     "solve",
                                            "wander", "two fingers", "background", "wait"};
        if (trace_) std::printf("  %s", NAMES[kind]);
        switch (kind) {
            case 0:
                ClickSomething();
                break;
            case 1:
                Tap(RandomPoint(0));
                break;
            case 2:
                RandomStroke();
                break;
            case 3:
                Solve();
                break;
            case 4:
                Wander();
                break;
            case 5:
                SecondFinger();
                break;
            case 6:
                Background();
                break;
            default:
                Frames(int(Uniform(3, 120)));
                break;
        }
        Frames(2);  // a stroke's result arrives a frame after its release
        return Check(watch, failure);
    }

  private:
    int Pick(std::initializer_list<double> weights) {
        std::discrete_distribution<int> d(weights.begin(), weights.end());
        return d(rng_);
    }
    double Uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
    Vec2 Window() const { return game_.world().windowSize(); }
    // A window point, `margin` pixels past the edges at most.
    Vec2 RandomPoint(float margin) {
        const Vec2 size = Window();
        return {float(Uniform(-margin, size.x + margin)), float(Uniform(-margin, size.y + margin))};
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) game_.Frame();
    }
    void Tap(Vec2 at) {
        game_.PointerDown(at);
        game_.PointerUp(at);
        game_.Frame();
    }
    void Drag(const std::vector<Vec2>& points, int framesPerLeg, bool release) {
        game_.PointerDown(points.front());
        game_.Frame();
        for (size_t i = 1; i < points.size(); ++i)
            for (int f = 1; f <= framesPerLeg; ++f) {
                game_.PointerMove(Lerp(points[i - 1], points[i], float(f) / float(framesPerLeg)));
                game_.Frame();
            }
        if (release) game_.PointerUp(points.back());
    }

    // Mostly what a player would press; sometimes any object on the screen.
    void ClickSomething() {
        const nlohmann::json scene = SceneDumpJson(game_.world());
        const Vec2 size = Window();
        std::vector<std::pair<std::string, Vec2>> pressable, any;
        for (const nlohmann::json& o : scene["objects"]) {
            if (!o["active"].get<bool>()) continue;
            const nlohmann::json& r = o["rect"];
            const Vec2 centre{r["x"].get<float>() + r["width"].get<float>() / 2,
                              r["y"].get<float>() + r["height"].get<float>() / 2};
            if (r["width"].get<float>() < 4 || r["height"].get<float>() < 4 || centre.x < 0 || centre.y < 0 ||
                centre.x > size.x || centre.y > size.y)
                continue;
            const std::string path = o["path"].get<std::string>();
            const std::string name = path.substr(path.rfind('/') + 1);
            any.push_back({path, centre});
            for (const char* word :
                 {"Btn", "Button", "Toggle", "Star", "Day", "Skin", "Item", "Link", "Close"})
                if (name.find(word) != std::string::npos) {
                    pressable.push_back({path, centre});
                    break;
                }
        }
        const auto& from = !pressable.empty() && Uniform(0, 1) < 0.8 ? pressable : any;
        if (from.empty()) return Tap(RandomPoint(0));
        const auto& [path, centre] = from[size_t(Uniform(0, double(from.size()) - 1e-9))];
        pressed_.insert(path.substr(path.rfind('/') + 1));
        if (trace_) std::printf(" %s", path.c_str());
        Tap(centre);
    }
    void RandomStroke() {
        std::vector<Vec2> points;
        const int n = int(Uniform(2, 7));
        for (int i = 0; i < n; ++i) points.push_back(RandomPoint(0));
        Drag(points, int(Uniform(1, 20)), true);
    }
    void Solve() {
        std::vector<Vec2> line = CurrentAnswerLine(game_.world());
        if (line.size() < 2) return Tap(RandomPoint(0));
        for (Vec2& p : line) p = game_.ToWindow(p);
        Drag(line, 6, true);
    }
    // A drag that leaves the window and comes back, released or left hanging.
    void Wander() {
        std::vector<Vec2> points;
        const int n = int(Uniform(3, 12));
        for (int i = 0; i < n; ++i) points.push_back(RandomPoint(200));
        Drag(points, int(Uniform(1, 4)), Uniform(0, 1) < 0.7);
    }
    void SecondFinger() {
        const Vec2 a = RandomPoint(0), b = RandomPoint(0);
        game_.PointerDown(a, 0);
        game_.PointerDown(b, 1);
        game_.Frame();
        game_.PointerMove(RandomPoint(0), 1);
        game_.PointerMove(RandomPoint(0), 0);
        game_.Frame();
        game_.PointerUp(b, 1);
        game_.PointerUp(a, 0);
    }
    void Background() {
        game_.world().PushEvent({PlatformEventType::Pause});
        Frames(int(Uniform(1, 30)));
        game_.world().PushEvent({PlatformEventType::Resume});
    }

    bool Check(Watch& w, std::string& failure) {
        const nlohmann::json s = game_.host().StateJson();
        const int coins = s.value("coins", 0), cleared = s.value("clearedLevel", 0);
        if (trace_) std::printf(" -> level %d, cleared %d, coins %d\n", s.value("level", 0), cleared, coins);
        const bool followPaid = s["settings"].value("followRewardPaid", false);
        if (!w.started) {
            w = {true, coins, followPaid, cleared, 0, s.value("isSucceeded", false), s.value("level", 0),
                 false};
        }
        if (s.contains("stageList") && s["stageList"].value("shown", false)) w.listShown = true;
        const bool succeeded = s.value("isSucceeded", false);
        const int level = s.value("level", 0);
        const nlohmann::json stroke = s.value("drawResult", nlohmann::json::object());
        const int points = stroke.value("TotalCount", 0), correct = stroke.value("CorrectCount", 0);
        if (succeeded && (!w.lastSucceeded || level != w.lastLevel)) ++w.solved;
        w.lastSucceeded = succeeded;
        w.lastLevel = level;
        const int64_t most =
            int64_t(w.startCoins) + 10 * int64_t(w.solved) + (followPaid && !w.followPaidAtStart ? 100 : 0);
        char text[256];
        if (coins < 0) {
            std::snprintf(text, sizeof text, "coins below 0: %d", coins);
        } else if (cleared < w.lastCleared) {
            std::snprintf(text, sizeof text, "the cleared level went down from %d to %d", w.lastCleared,
                          cleared);
        } else if (level != 0 && level != cleared + 1 && (!w.listShown || level > cleared + 1 || level < 1)) {
            std::snprintf(text, sizeof text, "level %d with cleared level %d%s", level, cleared,
                          w.listShown ? " (after the stage list was shown)" : "");
        } else if (coins > std::min<int64_t>(most, TotalCoin::maxValue)) {
            std::snprintf(text, sizeof text, "%d coins, more than %lld (start %d + 10 x %d days solved%s)",
                          coins, static_cast<long long>(most), w.startCoins, w.solved,
                          followPaid && !w.followPaidAtStart ? " + the follow link's 100" : "");
        } else if (correct > points) {
            std::snprintf(text, sizeof text, "the last stroke has %d correct points of %d", correct, points);
        } else {
            w.lastCleared = cleared;
            return true;
        }
        failure = text;
        return false;
    }

    HeadlessGame& game_;
    std::mt19937 rng_;
    const bool trace_ = std::getenv("VINDREL_MONKEY_TRACE") != nullptr;  // each event and its outcome

  public:
    std::set<std::string> pressed_;  // the names clicked, for the round's figures
};

int Run(int events, uint32_t seed) {
    int done = 0, rounds = 0;
    while (done < events) {
        const Start& start = STARTS[size_t(rounds) % std::size(STARTS)];
        const uint32_t roundSeed = seed * 7919u + uint32_t(rounds);
        MemoryPrefStore prefs;
        if (start.cleared > 0) prefs.SetInt(ClearedStageLevel::KEY, start.cleared);
        if (start.coins > 0) prefs.SetInt(TotalCoin::KEY, start.coins);
        HeadlessGame game(prefs, ASSETS);
        if (start.newPlayer) game.SetConsent(HeadlessGame::Consent::Ask);
        game.LoadScene(start.scene);
        game.RunSeconds(0.5);
        Monkey monkey(game, roundSeed);
        Watch watch;
        const int count = std::min(EVENTS_PER_ROUND, events - done);
        std::string failure;
        if (!monkey.Begin(watch, failure)) {
            std::fprintf(stderr, "monkey: round %d (%s) starts wrong: %s\n", rounds + 1, start.name,
                         failure.c_str());
            return 1;
        }
        for (int i = 0; i < count; ++i) {
            if (!monkey.Step(watch, failure)) {
                std::fprintf(stderr,
                             "monkey: round %d (%s), event %d: %s\n"
                             "reproduce: vindrel_monkey %d %u\n",
                             rounds + 1, start.name, i + 1, failure.c_str(), events, seed);
                return 1;
            }
        }
        done += count;
        ++rounds;
        std::printf("monkey: round %d (%s): %d events, %d days solved, %zu different objects clicked\n",
                    rounds, start.name, count, watch.solved, monkey.pressed_.size());
        std::fflush(stdout);
    }
    std::printf("monkey: %d events in %d rounds (seed %u), every rule held\n", events, rounds, seed);
    return 0;
}

}  // namespace
}  // namespace vindrel

int main(int argc, char** argv) {
    const int events = argc > 1 ? std::atoi(argv[1]) : 0;
    if (events <= 0 || argc > 3) {
        std::fprintf(stderr, "usage: vindrel_monkey EVENTS [SEED]\n");
        return 2;
    }
    const uint32_t seed = argc > 2 ? uint32_t(std::strtoul(argv[2], nullptr, 10)) : std::random_device{}();
    return vindrel::Run(events, seed);
}
