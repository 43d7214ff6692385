// Eraser painting: the reference block loops against the span painter, on the same segments.
// Report the ratio of the two per-segment times.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

#include "game/stage/block_painter.h"

namespace vindrel {
namespace {

std::vector<std::pair<Vec3, Vec3>> Segments() {
    // A rubbing stroke over a 1000x1000 picture, as drag events deliver it: each segment
    // starts where the last one ended and is up to 60 pixels long.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> step(-42.f, 42.f);
    std::vector<std::pair<Vec3, Vec3>> out;
    Vec3 a{500, 500};
    for (int i = 0; i < 256; ++i) {
        Vec3 b{std::clamp(a.x + step(rng), 0.f, 1000.f), std::clamp(a.y + step(rng), 0.f, 1000.f)};
        out.push_back({a, b});
        a = b;
    }
    return out;
}

PixelCanvas Canvas() {
    PixelCanvas c;
    c.width = c.height = 1000;
    c.Fill({0, 0, 0, 0});
    return c;
}

void BM_LineToReference(benchmark::State& state) {
    auto segments = Segments();
    PixelCanvas c = Canvas();
    size_t i = 0;
    for (auto _ : state) {
        auto& s = segments[i++ % segments.size()];
        int block = int(state.range(0));
        benchmark::DoNotOptimize(LineToReference(c, s.first, s.second, block, block, {0, 0, 0, 255}));
    }
}
// 10: the drawer's default block; 56: the eraser-sized block the game scene sets.
BENCHMARK(BM_LineToReference)->Arg(10)->Arg(56)->Unit(benchmark::kMicrosecond);

void BM_LineToSpans(benchmark::State& state) {
    auto segments = Segments();
    PixelCanvas c = Canvas();
    BlockPainter painter;
    size_t i = 0;
    for (auto _ : state) {
        auto& s = segments[i++ % segments.size()];
        int block = int(state.range(0));
        benchmark::DoNotOptimize(painter.LineTo(c, s.first, s.second, block, block, {0, 0, 0, 255}));
    }
}
BENCHMARK(BM_LineToSpans)->Arg(10)->Arg(56)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vindrel

BENCHMARK_MAIN();
