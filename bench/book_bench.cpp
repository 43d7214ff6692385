// The page turn's costs on the game scene, drawn headless with software GL (540 x 960): a frame
// while a page turns against a frame of the same day without a turn (both drawn in full each
// frame; median and p99 of the frame's time including the GL work, and the draw calls), and the
// capture itself: the GPU copy of the finished screen into a new texture, against reading the
// screen back to the CPU and uploading it as a texture would cost.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "app/headless_game.h"
#include "backends/headless/headless_window.h"
#include "bench_support.h"
#include "engine/log.h"
#include "engine/ui/ui_renderer.h"
#include "game/book/book_infinity.h"
#include "game/book/stage_flip.h"
#include "platform/draw_list.h"
#include "platform/memory_pref_store.h"

namespace vindrel {
namespace {

using bench::Assets;
using bench::OpenWindow;

void Report(benchmark::State& state, std::vector<double> ms, double drawCalls, int frames) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["draw_calls"] = drawCalls / frames;
}

// Arg 1: the pager turns page after page over day 1; arg 0: day 1 alone. Every frame is drawn.
void BM_GameSceneFrame(benchmark::State& state) {
    LogCapture quiet;
    auto window = OpenWindow(state);
    if (!window) return;
    const bool turning = state.range(0) == 1;
    MemoryPrefStore prefs;
    HeadlessGame game(prefs, Assets(), "instant", &window->Device());
    game.LoadScene("GameScene");
    game.RunSeconds(0.5);
    UiRenderer& ui = *game.world().GetSystem<UiRenderer>();
    auto& book = *game.world().FindObjectOfType<BookInfinity>();
    auto& pager = *game.world().FindObjectOfType<StageFlip>();
    std::vector<double> ms;
    std::vector<uint8_t> pixel;
    double drawCalls = 0;
    int frames = 0;
    for (auto _ : state) {
        if (turning) {
            while (!book.turning()) {  // the next turn's capture and set-up frames are not counted
                if (!pager.flipping()) pager.FlipRightPage();
                game.Frame();
            }
        }
        ui.Invalidate();
        auto t0 = std::chrono::steady_clock::now();
        game.Frame();
        window->Device().ReadPixels(SCREEN_TARGET, {0, 0, 1, 1}, pixel);  // waits for the frame
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        drawCalls += ui.lastStats().drawCalls;
        ++frames;
    }
    Report(state, std::move(ms), drawCalls, frames);
}
BENCHMARK(BM_GameSceneFrame)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("turning")
    ->Iterations(400)
    ->Unit(benchmark::kMillisecond);

// Arg 0: the GPU copy into a new texture (the book's capture); arg 1: read back and upload.
void BM_CaptureScreen(benchmark::State& state) {
    LogCapture quiet;
    auto window = OpenWindow(state);
    if (!window) return;
    MemoryPrefStore prefs;
    HeadlessGame game(prefs, Assets(), "instant", &window->Device());
    game.LoadScene("GameScene");
    game.RunSeconds(0.5);
    RenderDevice& device = window->Device();
    const IntSize size = device.TextureSize(SCREEN_TARGET);
    const IntRect screen{0, 0, size.width, size.height};
    std::vector<uint8_t> pixels, pixel;
    std::vector<double> ms;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        TextureId capture;
        if (state.range(0) == 0) {
            capture = device.CopyToNewTexture(SCREEN_TARGET, screen, TextureFilter::Linear);
        } else {
            device.ReadPixels(SCREEN_TARGET, screen, pixels);
            capture = device.CreateTexture({size.width, size.height}, pixels.data());
        }
        // Drawing from the capture and reading the result waits until the copy is done.
        DrawList sample;
        sample.clear = false;
        {
            DrawListBuilder b(sample);
            const DrawVertex quad[4] = {
                {0, 0, 0, 0, {}}, {2, 0, 1, 0, {}}, {2, 2, 1, 1, {}}, {0, 2, 0, 1, {}}};
            b.AddQuad(DrawStyle{capture}, quad);
        }
        device.Render(sample);
        device.ReadPixels(SCREEN_TARGET, {0, 0, 1, 1}, pixel);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        device.DestroyTexture(capture);
    }
    Report(state, std::move(ms), 0, 1);
    state.counters.erase("draw_calls");
}
BENCHMARK(BM_CaptureScreen)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("readback")
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vindrel

BENCHMARK_MAIN();
