// The stage loop's costs: measuring and judging a 1,000-point stroke through the real line
// drawer and raycast; bytes uploaded per drag event on an eraser stage (whole texture, as a
// naive upload would, against the changed rectangle); and the CPU time of a headless frame
// of the game scene, drawn with software GL, while a stroke is drawn (median and p99).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>

#include "app/headless_game.h"
#include "backends/headless/headless_window.h"
#include "bench_support.h"
#include "engine/log.h"
#include "game/stage/line_drawer.h"
#include "game/stage/stage_manager.h"
#include "platform/memory_pref_store.h"

namespace vindrel {
namespace {

using bench::Assets;

// A wavy stroke over the picture, in world units.
Vec2 StrokePoint(int i, int n) {
    // t runs from 0 to just under 1, so x goes from -400 towards 400 without reaching it, while y
    // swings 200 units either side of 90. For i = 500 of 1000, t is 0.5, giving x = 0 and y = 90 +
    // 200 * sin(6), about 34.
    float t = float(i) / float(n);
    return {-400 + 800 * t, 90 + 200 * std::sin(t * 12.f)};
}

// Builds the event by hand, with the first raycast hit as its current target; when nothing is hit,
// that field keeps its default value.
PointerEventData EventAt(World& world, EventSystem& events, Vec2 p) {
    PointerEventData e{};
    e.position = world.WorldToScreen(p);
    std::vector<RaycastResult> hits;
    events.RaycastAll(e.position, hits);
    if (!hits.empty()) e.pointerCurrentRaycast = hits.front();
    return e;
}

void BM_MeasureAndJudge1000PointStroke(benchmark::State& state) {
    LogCapture quiet;
    MemoryPrefStore prefs;
    HeadlessGame game(prefs, Assets());
    game.LoadScene("GameScene");
    LineDrawer& drawer = *LineDrawer::Singleton;
    StageManager& stage = game.stage();
    EventSystem& events = *game.world().GetSystem<EventSystem>();
    std::vector<PointerEventData> stroke;
    // The events are built ahead of the loop, so their raycasts are not part of the measured time.
    for (int i = 0; i < 1000; ++i) stroke.push_back(EventAt(game.world(), events, StrokePoint(i, 1000)));
    for (auto _ : state) {
        drawer.isIn = true;
        drawer.OnPointerDown(stroke[0]);
        // Starts at 1 because point 0 was already delivered as the press.
        for (size_t i = 1; i < stroke.size(); ++i) drawer.OnDrag(stroke[i]);
        DrawResult r;
        r.TotalCount = int(drawer.positions.size());
        r.CorrectCount = drawer.correctCount;
        r.Distance = drawer.distance;
        r.RectWidth = drawer.rightTop.x - drawer.leftBottom.x;
        r.RectHeight = drawer.rightTop.y - drawer.leftBottom.y;
        benchmark::DoNotOptimize(stage.IsSuccess(*stage.CurrentImageSet(), r));
    }
}
BENCHMARK(BM_MeasureAndJudge1000PointStroke)->Unit(benchmark::kMicrosecond);

void BM_EraserUploadBytesPerDragEvent(benchmark::State& state) {
    LogCapture quiet;
    MemoryPrefStore prefs;
    prefs.SetInt("ClearedLevel", 5);  // day 6: the eraser stage
    HeadlessGame game(prefs, Assets());
    game.LoadScene("GameScene");
    LineDrawer& drawer = *LineDrawer::Singleton;
    double changed = 0, events = 0;
    for (auto _ : state) {
        Vec3 last{500, 900, 0};
        // x stays within 250 to 750; y climbs from 900 to 978 in steps of 2, then jumps back to
        // 900 every 40 events, which makes that one segment much longer.
        for (int i = 0; i < 200; ++i) {
            Vec3 next{500 + 250 * std::sin(i * 0.3f), 900 + 2.f * float(i % 40), 0};
            drawer.LineTo(last, next);
            IntRect r = drawer.TakeChangedRect();
            // Four bytes per pixel, widened to double before multiplying: a 100 by 50 rectangle
            // adds 20,000.
            changed += double(r.width) * r.height * 4;
            events += 1;
            last = next;
        }
    }
    double whole = double(drawer.texture.width) * drawer.texture.height * 4;
    state.counters["bytes_whole_texture"] = whole;
    state.counters["bytes_changed_rect"] = changed / events;
    // Whole texture over the mean rectangle: 4,000,000 bytes against a mean of 20,000 would give
    // 200.
    state.counters["ratio"] = whole / (changed / events);
}
BENCHMARK(BM_EraserUploadBytesPerDragEvent)->Iterations(5);

void BM_GameSceneFrameWhileDrawing(benchmark::State& state) {
    LogCapture quiet;
    auto window = bench::OpenWindow(state);
    if (!window) return;
    MemoryPrefStore prefs;
    // The game gets a pointer to the window's device, so the window is declared first and
    // therefore destroyed after it.
    HeadlessGame game(prefs, Assets(), "instant", &window->Device());
    game.LoadScene("GameScene");
    game.RunSeconds(0.5);
    std::vector<double> ms;
    std::vector<uint8_t> pixel;
    int i = 0;
    // Pressed once and held for the whole run.
    game.PointerDown(game.ToWindow(StrokePoint(0, 600)));
    for (auto _ : state) {
        // The first move goes to point 1, and the 600th wraps to point 0. It happens before t0, so
        // its own cost stays out of the samples.
        game.PointerMove(game.ToWindow(StrokePoint(++i % 600, 600)));
        auto t0 = std::chrono::steady_clock::now();
        game.Frame();
        window->Device().ReadPixels(SCREEN_TARGET, {0, 0, 1, 1}, pixel);  // waits for the frame
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    // With 600 sorted samples this picks index 594, and the median above picks index 300.
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["budget_ms"] = 16.7;
}
BENCHMARK(BM_GameSceneFrameWhileDrawing)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vindrel

BENCHMARK_MAIN();
