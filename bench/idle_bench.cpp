// What the game draws while the player does nothing, on the real game scene drawn headless
// with software GL: frames, draw calls and pixels per idle second (from the renderer's
// totals, the figures the state dump reports under "render"), and the process CPU time the
// idle seconds cost. Screens: a day being played with nothing moving (day 3), with the finger
// guide circling and the face blinking (day 1), with the hint pointer pulsing (day 2), a
// solved day once its celebration is over (the promotion clip plays beside the next button),
// the stage list at rest, the game in the background (from day 1), and the gift bar's current
// part bobbing on a still day (day 3, the second after the bar is set up again). Targets:
// nothing moving draws nothing; in the background nothing is drawn at all; a looping element
// costs the pixels of its own rectangle, not the screen's: each drawn frame's redrawn share of
// the screen and the box around everything redrawn (window pixels) say where it went.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <fmt/format.h>

#include "app/headless_game.h"
#include "backends/headless/headless_window.h"
#include "bench_support.h"
#include "engine/effects/line_renderer.h"
#include "engine/log.h"
#include "engine/ui/ui_renderer.h"
#include "game/book/stage_list_manager.h"
#include "game/meta/present_progress.h"
#include "game/stage/automation.h"
#include "game/stage/stage_manager.h"
#include "platform/memory_pref_store.h"

namespace vindrel {
namespace {

constexpr double IDLE_SECONDS = 5;

std::string Assets() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (exe.parent_path().parent_path() / "assets").string();
}

double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           1e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

enum Screen { PLAYING_STILL, PLAYING_GUIDE, PLAYING_HINT, SOLVED, STAGE_LIST, PAUSED, GIFT_BAR };

void Solve(HeadlessGame& game) {
    game.Stroke(CurrentAnswerLine(game.world()));
}

void BM_IdleScreen(benchmark::State& state) {
    const auto screen = Screen(state.range(0));
    LogCapture quiet;
    auto window = bench::OpenWindow(state);
    if (!window) return;
    RenderDevice& device = window->Device();
    MemoryPrefStore prefs;
    // The background is entered from day 1, whose finger guide would keep drawing.
    const bool guide = screen == PLAYING_GUIDE || screen == PAUSED;
    prefs.SetInt("ClearedLevel", guide ? 0 : screen == PLAYING_HINT ? 1 : 2);  // days 1, 2 or 3
    HeadlessGame game(prefs, Assets(), "instant", &device);
    game.LoadScene("GameScene");
    game.RunSeconds(1);
    if (screen == SOLVED) {
        Solve(game);
        game.RunSeconds(6);  // the celebration and the next button's entrance
    } else if (screen == STAGE_LIST) {
        game.stage()._stageList->SetActive(true);
        game.RunSeconds(2);
    } else if (screen == PAUSED) {
        game.world().PushEvent({PlatformEventType::Pause});
        game.RunSeconds(1);
    }
    std::vector<uint8_t> pixel;
    device.ReadPixels(SCREEN_TARGET, {0, 0, 1, 1}, pixel);  // the frames before are done
    const UiRenderer& ui = *game.world().GetSystem<UiRenderer>();
    const IntSize size = device.TextureSize(SCREEN_TARGET);
    const double screenArea = double(size.width) * size.height;
    RenderTotals total{};
    double cpu = 0, seconds = 0, redrawnArea = 0;
    int x0 = size.width, y0 = size.height, x1 = 0, y1 = 0;  // around everything redrawn
    const int frames = int(IDLE_SECONDS / double(game.frameTime()) + 0.5);
    for (auto _ : state) {
        if (screen == GIFT_BAR)
            game.stage()._progress->SetCurrentPhaseFromLevelBefore(game.stage().currentLevel());
        const RenderTotals before = device.Totals();
        const double cpu0 = ProcessCpuSeconds();
        for (int f = 0; f < frames; ++f) {
            game.Frame();
            if (!ui.RenderedThisFrame()) continue;
            std::vector<IntRect> parts = ui.redrawn();
            if (parts.empty()) parts.push_back({0, 0, size.width, size.height});
            for (const IntRect& r : parts) {
                redrawnArea += double(r.width) * r.height;
                x0 = std::min(x0, r.x), y0 = std::min(y0, r.y);
                x1 = std::max(x1, r.x + r.width), y1 = std::max(y1, r.y + r.height);
            }
        }
        device.ReadPixels(SCREEN_TARGET, {0, 0, 1, 1}, pixel);  // waits for the last frame
        cpu += ProcessCpuSeconds() - cpu0;
        const RenderTotals after = device.Totals();
        total.framesDrawn += after.framesDrawn - before.framesDrawn;
        total.drawCalls += after.drawCalls - before.drawCalls;
        total.pixelsDrawn += after.pixelsDrawn - before.pixelsDrawn;
        seconds += IDLE_SECONDS;
    }
    if (x1 > x0)  // window pixels, origin top-left
        state.SetLabel(
            fmt::format("redrawn within x {}..{} y {}..{}", x0, x1, size.height - y1, size.height - y0));
    state.counters["redrawn_share"] =
        total.framesDrawn ? redrawnArea / screenArea / double(total.framesDrawn) : 0;
    state.counters["frames_per_s"] = double(total.framesDrawn) / seconds;
    state.counters["draws_per_s"] = double(total.drawCalls) / seconds;
    state.counters["pixels_per_s"] = double(total.pixelsDrawn) / seconds;
    state.counters["screens_per_s"] =
        double(total.pixelsDrawn) / seconds / (double(size.width) * size.height);
    state.counters["cpu_ms_per_s"] = 1000 * cpu / seconds;
}
BENCHMARK(BM_IdleScreen)
    ->ArgName("screen")
    ->Arg(PLAYING_STILL)
    ->Arg(PLAYING_GUIDE)
    ->Arg(PLAYING_HINT)
    ->Arg(SOLVED)
    ->Arg(STAGE_LIST)
    ->Arg(PAUSED)
    ->Arg(GIFT_BAR)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vindrel

BENCHMARK_MAIN();
