// The main thread's CPU time per drawing frame (its own clock: what the frame costs the thread
// that runs the game, whatever the GL driver's threads do meanwhile), on the real game scene
// drawn headless with software GL: while a stroke is drawn over day 1, while day 2's hint
// pointer pulses (nothing else moving), and on the Showcase while a stroke is drawn. Only
// frames that drew are counted. Reports median and p99 against the targets of 0.3 and 0.6 ms,
// and the draw calls of the frames.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "app/headless_game.h"
#include "backends/headless/headless_window.h"
#include "bench_support.h"
#include "engine/log.h"
#include "engine/render/texture_library.h"
#include "engine/runner.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_renderer.h"
#include "platform/memory_pref_store.h"
#include "scenes/showcase.h"

namespace vindrel {
namespace {

using bench::Assets;
using bench::Finger;
using bench::OpenWindow;
using bench::ThreadCpuMs;

struct Samples {
    std::vector<double> ms;
    double drawCalls = 0;
    void Add(double cpuMs, const UiRenderer& ui) {
        ms.push_back(cpuMs);
        drawCalls += ui.lastStats().drawCalls;
    }
    void Report(benchmark::State& state) {
        if (ms.empty()) return;
        std::sort(ms.begin(), ms.end());
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
        state.counters["draw_calls"] = drawCalls / double(ms.size());
        state.counters["frames_drawn"] = double(ms.size());
    }
};

// Arg 0: a stroke drawn over day 1 (lifted and drawn again every 300 frames); arg 1: day 2
// left alone, its hint pointer pulsing.
void BM_GameSceneDrawingFrame(benchmark::State& state) {
    LogCapture quiet;
    auto window = OpenWindow(state);
    if (!window) return;
    const bool stroke = state.range(0) == 0;
    MemoryPrefStore prefs;
    prefs.SetInt("ClearedLevel", stroke ? 0 : 1);
    HeadlessGame game(prefs, Assets(), "instant", &window->Device());
    game.LoadScene("GameScene");
    game.RunSeconds(1);
    UiRenderer& ui = *game.world().GetSystem<UiRenderer>();
    Samples samples;
    std::vector<uint8_t> pixel;
    int frame = 0;
    for (auto _ : state) {
        if (stroke) {
            const int phase = frame % 310;
            if (phase == 0) game.PointerDown(Finger(frame));
            if (phase > 0 && phase < 300) game.PointerMove(Finger(frame));
            if (phase == 300) game.PointerUp(Finger(frame));
        }
        ++frame;
        const double t0 = ThreadCpuMs();
        game.Frame();
        const double spent = ThreadCpuMs() - t0;
        window->Device().ReadPixels(SCREEN_TARGET, {0, 0, 1, 1}, pixel);  // the next frame starts idle
        if (ui.RenderedThisFrame()) samples.Add(spent, ui);
    }
    samples.Report(state);
}
BENCHMARK(BM_GameSceneDrawingFrame)
    ->ArgName("hint_pulse")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(620)
    ->Unit(benchmark::kMillisecond);

void BM_ShowcaseDrawingFrame(benchmark::State& state) {
    LogCapture quiet;
    auto window = OpenWindow(state);
    if (!window) return;
    HeadlessRunner runner;
    World& world = runner.world();
    const IntSize size = window->DrawableSize();
    world.SetWindowSize(size.width, size.height);
    const std::string root = Assets();
    TextureLibrary textures(world, &window->Device(), root);
    UiRenderer ui(world, window->Device(), root + "/fonts/ui_font.json");
    ui.SetScreenKept(true);
    EventSystem events(world);
    world.AddSystem(&events);
    RegisterShowcaseScene(world);
    world.LoadSceneNow(SHOWCASE_SCENE);
    runner.RunFrames(10);
    Samples samples;
    std::vector<uint8_t> pixel;
    int frame = 0;
    for (auto _ : state) {
        const int phase = frame % 310;
        if (phase == 0) runner.PointerDown(Finger(frame));
        if (phase > 0 && phase < 300) runner.PointerMove(Finger(frame));
        if (phase == 300) runner.PointerUp(Finger(frame));
        ++frame;
        const double t0 = ThreadCpuMs();
        runner.Frame();
        const double spent = ThreadCpuMs() - t0;
        window->Device().ReadPixels(SCREEN_TARGET, {0, 0, 1, 1}, pixel);
        if (ui.RenderedThisFrame()) samples.Add(spent, ui);
    }
    samples.Report(state);
}
BENCHMARK(BM_ShowcaseDrawingFrame)->Iterations(620)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vindrel

BENCHMARK_MAIN();
