// A long session's memory: 200 days solved one after another on the headless window (software
// GL, every drawn frame presented, page turns on), with the process's resident and peak
// memory and the bytes of live GL textures after day 10 and every 20 days. The target: the
// resident memory stays within 20 % of its value after day 10, and the texture bytes stay flat.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/allocator.h"
#include "app/headless_game.h"
#include "backends/headless/headless_window.h"
#include "bench_support.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"
#include "game/book/book_infinity.h"
#include "game/book/stage_flip.h"
#include "game/stage/automation.h"
#include "game/stage/stage_manager.h"
#include "platform/memory_pref_store.h"

namespace vindrel {
namespace {

constexpr int DAYS = 200;

// A line of /proc/self/status in bytes ("VmRSS", "VmHWM"); 0 when it cannot be read.
double StatusBytes(const std::string& key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key + ":", 0) == 0) return std::atof(line.c_str() + key.size() + 1) * 1024.0;
    return 0;
}

bool Shown(World& world, const char* name) {
    GameObject* o = world.FindObject(name);
    return o && o->activeInHierarchy();
}

// Solves the current day, dismisses what the reward sequence offers, presses next and waits
// until the next day is set up and its page has turned. False when the flow got stuck.
bool PlayDay(HeadlessGame& game) {
    StageManager& stage = game.stage();
    const int level = stage.currentLevel();
    game.Stroke(CurrentAnswerLine(game.world()));
    game.Frame();
    if (!stage.isSucceeded) return false;
    game.RunSeconds(1.1);
    bool pressed = false;
    for (int frame = 0; frame < 60 * 15; ++frame) {
        for (const char* button : {"SkinCancelBtn", "RatingNotNowBtn"})
            if (Shown(game.world(), button)) game.Click(button);
        if (!pressed && Shown(game.world(), "Canvas/BtnNext")) pressed = game.Click("Canvas/BtnNext");
        BookInfinity* book = game.world().FindObjectOfType<BookInfinity>();
        const bool turning = (stage._pager && stage._pager->flipping()) || (book && book->turning());
        // The level moves on at the success; the next day is set up under a page already turning.
        if (stage.currentLevel() == level + 1 && !stage.isSucceeded && !turning) return true;
        game.Frame();
    }
    return false;
}

void BM_TwoHundredDays(benchmark::State& state) {
    SetUpAllocator();  // as the game's own entry point does
    LogCapture quiet;
    setenv("GALLIUM_DRIVER", "llvmpipe", 1);
    for (auto _ : state) {
        std::string error;
        auto window = headless::HeadlessWindow::Create(WindowConfig{}, nullptr, error);
        if (!window) {
            state.SkipWithError(error.c_str());
            return;
        }
        gl::GlRenderer& renderer = window->Renderer();
        MemoryPrefStore prefs;
        HeadlessGame game(prefs, bench::Assets(), std::move(window));
        game.LoadScene("GameScene");
        game.RunSeconds(0.5);
        double rssAtTen = 0, maxRss = 0, minTex = 1e300, maxTex = 0;
        std::printf("%5s %10s %10s %12s %9s\n", "day", "rss_MB", "peak_MB", "tex_MB", "textures");
        for (int day = 1; day <= DAYS; ++day) {
            if (!PlayDay(game)) {
                const std::vector<std::string> lines = quiet.Texts();  // how the flow got there
                for (size_t i = lines.size() > 30 ? lines.size() - 30 : 0; i < lines.size(); ++i)
                    std::fprintf(stderr, "%s\n", lines[i].c_str());
                state.SkipWithError(("the flow got stuck on day " + std::to_string(day)).c_str());
                return;
            }
            if (day != 10 && day % 20 != 0) continue;
            const double rss = StatusBytes("VmRSS"), tex = double(renderer.LiveTextureBytes());
            std::printf("%5d %10.1f %10.1f %12.2f %9d\n", day, rss / 1e6, StatusBytes("VmHWM") / 1e6,
                        tex / 1e6, renderer.LiveTextureCount());
            std::fflush(stdout);
            if (day == 10) rssAtTen = rss;
            if (day < 20) continue;
            maxRss = std::max(maxRss, rss);
            minTex = std::min(minTex, tex);
            maxTex = std::max(maxTex, tex);
        }
        state.counters["rss_day10_MB"] = rssAtTen / 1e6;
        state.counters["rss_max_MB"] = maxRss / 1e6;
        state.counters["peak_MB"] = StatusBytes("VmHWM") / 1e6;
        state.counters["rss_growth_pct"] = 100.0 * (maxRss / rssAtTen - 1);  // target <= 20
        state.counters["tex_min_MB"] = minTex / 1e6;
        state.counters["tex_max_MB"] = maxTex / 1e6;  // target: equal to tex_min_MB
    }
}
BENCHMARK(BM_TwoHundredDays)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace vindrel

BENCHMARK_MAIN();
