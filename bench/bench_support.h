// What the benchmarks share: where the baked assets of their build tree are, a headless
// window on Mesa's software rasteriser, the main thread's CPU clock and a finger that wanders
// over the picture area.
#pragma once
#include <benchmark/benchmark.h>
#include <time.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "backends/headless/headless_window.h"
#include "engine/math.h"

namespace vindrel::bench {

// The build tree's baked assets: bench/<binary> -> ../assets.
inline std::string Assets() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (exe.parent_path().parent_path() / "assets").string();
}

// A headless window drawn by llvmpipe (the figures compare runs on the same rasteriser); null,
// with the benchmark skipped and the reason given, where none can be made.
inline std::unique_ptr<headless::HeadlessWindow> OpenWindow(benchmark::State& state) {
    setenv("GALLIUM_DRIVER", "llvmpipe", 1);
    std::string error;
    auto window = headless::HeadlessWindow::Create(WindowConfig{}, nullptr, error);
    if (!window) state.SkipWithError(error.c_str());
    return window;
}

// CPU time of the calling thread, in milliseconds: what a frame costs the main thread, without
// the rasteriser's own threads.
inline double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// A finger over the picture area (window pixels of a 540x960 window, origin top-left).
inline Vec2 Finger(int frame) {
    const float t = static_cast<float>(frame);
    return {270 + 180 * std::sin(t * 0.05f), 385 - 170 * std::sin(t * 0.031f)};
}

}  // namespace vindrel::bench
