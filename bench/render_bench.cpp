// Headless frame cost of a scene of typical size: 300 textured quads in a few textures, a
// masked group, a dozen labels, and a 500-point stroke that grows every frame. Reports the
// median and 99th percentile CPU time per frame (build the draw list, render on llvmpipe,
// wait for the frame) and the draw calls per frame, against the 16.7 ms of a 60 fps frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "backends/headless/headless_window.h"
#include "engine/render/polyline.h"
#include "engine/text/text_draw.h"

#include "bench_support.h"

namespace vindrel {
namespace {

std::string AtlasPath() {
    return bench::Assets() + "/fonts/ui_font.json";
}

struct Scene {
    std::unique_ptr<headless::HeadlessWindow> window;
    TextureId textures[3];
    TextureId atlasTexture;
    FontAtlas font = FontAtlas::Placeholder();
    std::vector<Vec2> stroke;
};

bool Open(Scene& s) {
    setenv("GALLIUM_DRIVER", "llvmpipe", 1);
    std::string error;
    WindowConfig config;
    s.window = headless::HeadlessWindow::Create(config, nullptr, error);
    if (!s.window) return false;
    RenderDevice& dev = s.window->Device();
    for (int t = 0; t < 3; ++t) {
        std::vector<uint8_t> px(128 * 128 * 4, static_cast<uint8_t>(80 + t * 60));
        s.textures[t] = dev.CreateTexture({128, 128}, px.data());
    }
    s.font = FontAtlas::Load(AtlasPath());
    s.atlasTexture = CreateTexture(dev, s.font.AtlasBitmap());
    return true;
}

// One frame as the UI would build it: quads in hierarchy order, labels, the stroke.
RenderStats Frame(Scene& s, DrawList& list, int frame) {
    DrawListBuilder b(list);
    list.viewport = LetterboxViewport(s.window->DrawableSize(), 1080, 1920);
    const float k = static_cast<float>(list.viewport.width) / 1080.0f;
    const Affine2D canvas = Affine2D::Trs({0, 0}, 0, {k, k});
    for (int i = 0; i < 300; ++i) {
        // Runs of 20 quads share a texture, as sibling icons and backgrounds usually do.
        DrawStyle style{s.textures[(i / 20) % 3]};
        const float x = static_cast<float>((i * 37) % 1000 + 40),
                    y = static_cast<float>((i * 53) % 1800 + 60);
        const Affine2D m = canvas * Affine2D::Trs({x, y}, static_cast<float>(i % 7) * 5.0f, {1, 1});
        const Vec2 c[4] = {m.Apply({-40, -40}), m.Apply({40, -40}), m.Apply({40, 40}), m.Apply({-40, 40})};
        const DrawVertex v[4] = {{c[0].x, c[0].y, 0, 0, {}},
                                 {c[1].x, c[1].y, 1, 0, {}},
                                 {c[2].x, c[2].y, 1, 1, {}},
                                 {c[3].x, c[3].y, 0, 1, {}}};
        if (i == 150) {
            const Vec2 mc[4] = {canvas.Apply({100, 100}), canvas.Apply({900, 100}), canvas.Apply({900, 700}),
                                canvas.Apply({100, 700})};
            const DrawVertex mask[4] = {
                {mc[0].x, mc[0].y}, {mc[1].x, mc[1].y}, {mc[2].x, mc[2].y}, {mc[3].x, mc[3].y}};
            b.PushMask(mask, 4);
        }
        b.AddQuad(style, v);
        if (i == 200) b.PopMask();
    }
    TextSettings ts;
    ts.fontSize = 48;
    ts.alignment = TextAnchor::MiddleCenter;
    for (int l = 0; l < 12; ++l) {
        TextLayout layout = LayoutText(s.font, l % 2 ? "第12天" : "免费解锁 + 10", ts,
                                       {0, static_cast<float>(l * 150), 1080, 100});
        AppendText(b, s.font, layout, canvas, {40, 40, 40, 255}, s.atlasTexture);
    }
    // The stroke grows by one point a frame up to 500, then starts again.
    if (s.stroke.size() >= 500) s.stroke.clear();
    const float t = static_cast<float>(frame);
    s.stroke.push_back({540 + 400 * std::sin(t * 0.05f), 960 + 600 * std::sin(t * 0.031f)});
    PolylineStyle ps;
    ps.startWidth = ps.endWidth = 18;
    ps.startColor = ps.endColor = {20, 20, 20, 255};
    ps.cornerVertices = 2;
    ps.capVertices = 4;
    AppendPolyline(b, s.stroke.data(), s.stroke.size(), ps, canvas, DrawStyle{});
    RenderStats stats = s.window->Device().Render(list);
    std::vector<uint8_t> px;
    s.window->Device().ReadPixels(SCREEN_TARGET, {0, 0, 1, 1}, px);  // waits for the frame
    return stats;
}

void BM_HeadlessFrame(benchmark::State& state) {
    Scene scene;
    if (!Open(scene)) {
        state.SkipWithError("no headless GL");
        return;
    }
    scene.stroke.reserve(500);
    for (int i = 0; i < 499; ++i)
        scene.stroke.push_back({540 + 400 * std::sin(i * 0.05f), 960 + 600 * std::sin(i * 0.031f)});
    DrawList list;
    std::vector<double> ms;
    RenderStats last;
    int frame = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        last = Frame(scene, list, frame++);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["draw_calls"] = last.drawCalls;
    state.counters["vertices"] = last.vertices;
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

// Building the draw list alone (what the engine spends before the GPU sees anything).
void BM_BuildDrawList(benchmark::State& state) {
    FontAtlas font = FontAtlas::Load(AtlasPath());
    std::vector<Vec2> stroke;
    for (int i = 0; i < 500; ++i)
        stroke.push_back({540 + 400 * std::sin(i * 0.05f), 960 + 600 * std::sin(i * 0.031f)});
    DrawList list;
    for (auto _ : state) {
        DrawListBuilder b(list);
        for (int i = 0; i < 300; ++i) {
            const float x = static_cast<float>(i % 20) * 50, y = static_cast<float>(i / 20) * 50;
            const DrawVertex v[4] = {{x, y}, {x + 40, y}, {x + 40, y + 40}, {x, y + 40}};
            b.AddQuad(DrawStyle{TextureId{static_cast<uint32_t>(1 + i / 20 % 3)}}, v);
        }
        TextSettings ts;
        ts.fontSize = 48;
        for (int l = 0; l < 12; ++l)
            AppendText(b, font, LayoutText(font, "免费解锁 + 10", ts, {0, 0, 1080, 100}), Affine2D{}, {},
                       TextureId{9});
        PolylineStyle ps;
        ps.startWidth = ps.endWidth = 18;
        ps.cornerVertices = 2;
        AppendPolyline(b, stroke.data(), stroke.size(), ps, Affine2D{}, DrawStyle{});
        benchmark::DoNotOptimize(list.vertices.data());
    }
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vindrel

BENCHMARK_MAIN();
