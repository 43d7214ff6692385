// Headless frame cost of the Showcase scene while a stroke is drawn by hand: pointer events
// through the event system and the UI raycast, the line drawer's stroke growing by a point a
// frame (up to 300 points, then lifted and drawn again), dust at the pen tip, confetti, the
// animators and layouts, and the UI renderer drawing on llvmpipe until the frame is done.
// Reports median and 99th percentile CPU time per frame, against the 16.7 ms of a 60 fps
// frame, and the draw calls per frame. A second run leaves rendering out (logic only).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "backends/headless/headless_window.h"
#include "engine/effects/line_renderer.h"
#include "engine/effects/particle_system.h"
#include "engine/render/texture_library.h"
#include "engine/runner.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_renderer.h"
#include "scenes/showcase.h"

#include "bench_support.h"

namespace vindrel {
namespace {

constexpr int STROKE_FRAMES = 300;

std::string AssetRoot() {
    return bench::Assets();
}

using bench::Finger;

void Drive(HeadlessRunner& runner, int frame) {
    const int phase = frame % (STROKE_FRAMES + 10);
    if (phase == 0)
        runner.PointerDown(Finger(frame));
    else if (phase < STROKE_FRAMES)
        runner.PointerMove(Finger(frame));
    else if (phase == STROKE_FRAMES)
        runner.PointerUp(Finger(frame));
}

void Report(benchmark::State& state, std::vector<double>& ms) {
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

void BM_ShowcaseFrame(benchmark::State& state) {
    auto window = bench::OpenWindow(state);
    if (!window) return;
    HeadlessRunner runner;
    World& world = runner.world();
    const IntSize size = window->DrawableSize();
    world.SetWindowSize(size.width, size.height);
    const std::string root = AssetRoot();
    TextureLibrary textures(world, &window->Device(), root);
    UiRenderer ui(world, window->Device(), root + "/fonts/ui_font.json");
    EventSystem events(world);
    world.AddSystem(&events);
    RegisterShowcaseScene(world);
    world.LoadSceneNow(SHOWCASE_SCENE);
    runner.RunFrames(10);

    std::vector<double> ms;
    RenderStats stats;
    int frame = 0, rendered = 0, maxPoints = 0;
    std::vector<uint8_t> px;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Drive(runner, frame++);
        runner.Frame();
        window->Device().ReadPixels(SCREEN_TARGET, {0, 0, 1, 1}, px);  // waits for the frame
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (ui.RenderedThisFrame()) {
            stats = ui.lastStats();
            ++rendered;
        }
        if (auto* line = world.FindObjectOfType<LineRenderer>())
            maxPoints = std::max(maxPoints, line->positionCount());
    }
    Report(state, ms);
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["vertices"] = stats.vertices;
    state.counters["rendered_share"] = double(rendered) / double(std::max(frame, 1));
    state.counters["stroke_points_max"] = maxPoints;
}
BENCHMARK(BM_ShowcaseFrame)->Unit(benchmark::kMillisecond)->Iterations(620);

// The same frames without rendering: input, simulation, animators, layout.
void BM_ShowcaseFrameLogicOnly(benchmark::State& state) {
    HeadlessRunner runner;
    World& world = runner.world();
    TextureLibrary textures(world, nullptr, AssetRoot());
    EventSystem events(world);
    world.AddSystem(&events);
    RegisterShowcaseScene(world);
    world.LoadSceneNow(SHOWCASE_SCENE);
    runner.RunFrames(10);
    std::vector<double> ms;
    int frame = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Drive(runner, frame++);
        runner.Frame();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    Report(state, ms);
}
BENCHMARK(BM_ShowcaseFrameLogicOnly)->Unit(benchmark::kMicrosecond)->Iterations(620);

}  // namespace
}  // namespace vindrel

BENCHMARK_MAIN();
