// The stage list while it is flung, on the real game scene drawn with software GL: a grid of
// 200 days and one of 100,000, every day cleared (so every card shows its thumbnail). The same
// fling pattern runs on both: strong upward flings (12 moves of 140 units, released) that glide
// out, one after another. Reports the CPU time of a frame (median, p99; the frame includes the
// wait for the GPU), the cards alive and the thumbnail textures held (max and mean), and how
// many days the view travelled; once drawn with software GL, once without rendering (the
// list's own work). Both should stay flat as the list grows: only the cards near the view exist.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "app/headless_game.h"
#include "backends/headless/headless_window.h"
#include "bench_support.h"
#include "engine/log.h"
#include "engine/render/texture_library.h"
#include "game/book/stage_list_manager.h"
#include "game/stage/stage_manager.h"
#include "platform/memory_pref_store.h"

namespace vindrel {
namespace {

using bench::Assets;

// range(0): days in the grid; range(1): 1 to draw each frame with software GL, 0 for the
// list's own work alone (no rendering, thumbnails sized from their files).
void BM_StageListFling(benchmark::State& state) {
    const int days = int(state.range(0));
    const bool drawn = state.range(1) != 0;
    LogCapture quiet;
    setenv("GALLIUM_DRIVER", "llvmpipe", 1);
    std::string error;
    std::unique_ptr<headless::HeadlessWindow> window;
    if (drawn) {
        window = headless::HeadlessWindow::Create(WindowConfig{}, nullptr, error);
        if (!window) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    MemoryPrefStore prefs;
    prefs.SetInt("ClearedLevel", days);
    HeadlessGame game(prefs, Assets(), "instant", window ? &window->Device() : nullptr);
    game.LoadScene("GameScene");
    game.RunSeconds(0.2);
    StageListManager& list = *game.stage()._stageList;
    InfiniteVerticalGridScroll& grid = *list._stageList;
    list.SetActive(true);
    game.RunSeconds(0.2);
    grid.MaxCount = days;  // after the list's own sizing to the 200 configured days
    TextureLibrary& textures = *game.world().GetSystem<TextureLibrary>();

    std::vector<double> ms;
    double aliveSum = 0, heldSum = 0;
    size_t aliveMax = 0, heldMax = 0;
    std::vector<uint8_t> pixel;
    int frame = 0;
    Vec2 finger{0, -600};
    for (auto _ : state) {
        // 12 frames of finger movement, then 48 of glide: one fling a second.
        const int phase = frame++ % 60;
        if (phase == 0) {
            finger = {0, -600};
            game.PointerDown(game.ToWindow(finger));
        } else if (phase <= 12) {
            finger.y += 140;
            game.PointerMove(game.ToWindow(finger));
        } else if (phase == 13) {
            game.PointerUp(game.ToWindow(finger));
        }
        auto t0 = std::chrono::steady_clock::now();
        game.Frame();
        if (window) window->Device().ReadPixels(SCREEN_TARGET, {0, 0, 1, 1}, pixel);  // waits for the frame
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        const size_t alive = grid.CurrentItems().size(), held = textures.HeldCount("/thumb.png");
        aliveSum += double(alive);
        heldSum += double(held);
        aliveMax = std::max(aliveMax, alive);
        heldMax = std::max(heldMax, held);
    }
    std::sort(ms.begin(), ms.end());
    const double n = double(ms.size());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["budget_ms"] = 16.7;
    state.counters["cards_alive_max"] = double(aliveMax);
    state.counters["cards_alive_mean"] = aliveSum / n;
    state.counters["thumbs_held_max"] = double(heldMax);
    state.counters["thumbs_held_mean"] = heldSum / n;
    state.counters["days_travelled"] = double(grid.StartViewIndex());
}
BENCHMARK(BM_StageListFling)
    ->ArgNames({"days", "drawn"})
    ->ArgsProduct({{200, 100000}, {1, 0}})
    ->Iterations(1200)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vindrel

BENCHMARK_MAIN();
