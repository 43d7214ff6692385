// What the number of stages costs: the shipped catalogue cut or copied to 14, 56 and 224
// stages (copies get ids from 1000 on, pictures shared through links), then the main thread's
// CPU per drawing frame of the game scene (software GL headless, a stroke drawn over day 1)
// with the objects the scene holds and the time its first frame took to build it, and
// validate-stages over the whole catalogue per stage.
// The targets: frame cost and object count flat in the number of stages, validation linear
// (its time per stage flat).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/headless_game.h"
#include "app/validate_stages.h"
#include "backends/headless/headless_window.h"
#include "bench_support.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/ui_renderer.h"
#include "engine/world.h"
#include "game/stage/stage_catalog.h"
#include "platform/memory_pref_store.h"

namespace vindrel {
namespace {

using bench::Finger;
using bench::ThreadCpuMs;

namespace fs = std::filesystem;

// A copy of the baked assets whose catalogue holds `count` stages: the shipped ones in index
// order, then copies of them round again under new ids. Everything but the records is linked.
std::string Catalogue(int count) {
    const fs::path source = bench::Assets();
    const fs::path root = fs::temp_directory_path() / fmt::format("vindrel_{}_stages_{}", count, getpid());
    fs::remove_all(root);
    fs::create_directories(root / "stages");
    for (const auto& entry : fs::directory_iterator(source))
        if (entry.path().filename() != "stages")
            fs::create_symlink(entry.path(), root / entry.path().filename());
    std::vector<int> shipped;
    std::string problem;
    if (!ReadStageIndex(source.string(), shipped, problem) || shipped.empty()) return {};
    nlohmann::json ids = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
        const int from = shipped[size_t(i) % shipped.size()];
        const int id = i < int(shipped.size()) ? from : 1000 + i;
        const fs::path in = source / "stages" / fmt::format("{:03d}", from);
        const fs::path out = root / "stages" / fmt::format("{:03d}", id);
        fs::create_directories(out);
        for (const auto& entry : fs::directory_iterator(in))
            if (entry.path().filename() != "stage.json")
                fs::create_symlink(entry.path(), out / entry.path().filename());
        std::ifstream record(in / "stage.json");
        std::stringstream text;
        text << record.rdbuf();
        nlohmann::json json = nlohmann::json::parse(text.str());
        json["id"] = id;
        std::ofstream(out / "stage.json") << json.dump(2);
        ids.push_back(id);
    }
    std::ofstream(root / "stages" / "index.json") << nlohmann::json{{"stages", ids}}.dump();
    return root.string();
}

int ObjectCount(World& world) {
    int count = 0;
    for (GameObject* root : world.Roots()) root->Walk([&](GameObject&) { ++count; });
    return count;
}

void BM_GameSceneFrame(benchmark::State& state) {
    LogCapture quiet;
    const std::string root = Catalogue(int(state.range(0)));
    if (root.empty()) {
        state.SkipWithError("no shipped stages");
        return;
    }
    auto window = bench::OpenWindow(state);
    if (!window) return;
    {
        MemoryPrefStore prefs;
        HeadlessGame game(prefs, root, "instant", &window->Device());
        const auto built = std::chrono::steady_clock::now();
        game.LoadScene("GameScene");
        state.counters["scene_build_ms"] =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - built).count();
        game.RunSeconds(1);
        UiRenderer& ui = *game.world().GetSystem<UiRenderer>();
        std::vector<double> ms;
        std::vector<uint8_t> pixel;
        int frame = 0;
        for (auto _ : state) {
            const int phase = frame % 310;
            if (phase == 0) game.PointerDown(Finger(frame));
            if (phase > 0 && phase < 300) game.PointerMove(Finger(frame));
            if (phase == 300) game.PointerUp(Finger(frame));
            ++frame;
            const double t0 = ThreadCpuMs();
            game.Frame();
            const double spent = ThreadCpuMs() - t0;
            window->Device().ReadPixels(SCREEN_TARGET, {0, 0, 1, 1}, pixel);  // the next frame starts idle
            if (ui.RenderedThisFrame()) ms.push_back(spent);
        }
        std::sort(ms.begin(), ms.end());
        if (!ms.empty()) {
            state.counters["median_ms"] = ms[ms.size() / 2];
            state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
        }
        state.counters["objects"] = ObjectCount(game.world());
    }
    fs::remove_all(root);
}
BENCHMARK(BM_GameSceneFrame)
    ->ArgName("stages")
    ->Arg(14)
    ->Arg(56)
    ->Arg(224)
    ->Iterations(620)
    ->Unit(benchmark::kMillisecond);

void BM_ValidateStages(benchmark::State& state) {
    const int count = int(state.range(0));
    const std::string root = Catalogue(count);
    if (root.empty()) {
        state.SkipWithError("no shipped stages");
        return;
    }
    double seconds = 0;
    int failed = 0;
    for (auto _ : state) {
        std::fflush(stdout);
        const int saved = dup(1), null = open("/dev/null", O_WRONLY);
        dup2(null, 1);  // its report, one line per stage
        std::string command = "validate-stages", flag = "--assets", dir = root;
        char* argv[] = {command.data(), flag.data(), dir.data()};
        const auto t0 = std::chrono::steady_clock::now();
        failed += RunValidateStages(3, argv);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::fflush(stdout);
        dup2(saved, 1);
        close(saved);
        close(null);
    }
    const double runs = double(state.iterations());
    state.counters["seconds"] = seconds / runs;
    state.counters["ms_per_stage"] = 1000 * seconds / runs / count;
    state.counters["failed_runs"] = failed;
    fs::remove_all(root);
}
BENCHMARK(BM_ValidateStages)
    ->ArgName("stages")
    ->Arg(14)
    ->Arg(56)
    ->Arg(224)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace vindrel

BENCHMARK_MAIN();
