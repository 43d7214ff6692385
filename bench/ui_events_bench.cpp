// Pointer dispatch cost on a stage-sized UI: a full-screen drawing surface over a picture,
// an answer area, buttons and a 30-item list with labels (about 130 elements, all live, so
// every raycast walks them all). Compares one
// RaycastAll with one frame that delivers a drag event (which ray-casts once more inside
// the handler, as the stroke drawer does), against the 16.7 ms of a 60 fps frame.
#include <benchmark/benchmark.h>

#include "engine/runner.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/text.h"

namespace vindrel {
namespace {

struct Surface : Component, IDragHandler, IPointerDownHandler {
    std::vector<RaycastResult> hits;
    int correct = 0;
    void OnPointerDown(PointerEventData&) override {}
    void OnDrag(PointerEventData& d) override {
        world().GetSystem<EventSystem>()->RaycastAll(d.position, hits);
        for (auto& h : hits) correct += h.gameObject->layer() == 8;
    }
};

struct Scene {
    HeadlessRunner runner{1.0f / 60.0f};
    EventSystem events{runner.world()};
    Scene() {
        World& w = runner.world();
        w.AddSystem(&events);
        w.DefineLayer(8, "CorrectArea");
        GameObject& canvas = w.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        auto box = [&](GameObject& parent, Vec2 pos, Vec2 size) -> GameObject& {
            GameObject& o = w.CreateObject("Box", &parent);
            o.transform().SetAnchoredPosition(pos);
            o.transform().SetSize(size);
            o.AddComponent<Image>();
            return o;
        };
        box(canvas, {}, {1080, 1920});
        GameObject& answer = box(canvas, {0, 200}, {400, 400});
        answer.SetLayer(8);
        answer.GetComponent<Image>()->SetHitPolygons({{{-200, -200}, {200, -200}, {0, 200}}});
        for (int i = 0; i < 6; ++i)
            box(canvas, {-450.f + 180.f * float(i), -850}, {150, 150}).AddComponent<Button>();
        GameObject& list = box(canvas, {0, 0}, {900, 1400});
        list.AddComponent<RectMask>();
        GameObject& content = w.CreateObject("Content", &list);
        content.transform().SetSize({900, 3000});
        auto& grid = content.AddComponent<GridLayoutGroup>();
        grid.cellSize = {280, 280};
        grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        grid.constraintCount = 3;
        for (int i = 0; i < 30; ++i) {
            GameObject& item = box(content, {}, {10, 10});
            item.AddComponent<Button>();
            GameObject& label = w.CreateObject("Label", &item);
            label.AddComponent<Text>().SetText("第1天");
            box(item, {80, 80}, {60, 60});
            box(item, {-80, 80}, {60, 60}).SetActive(false);
        }
        box(canvas, {}, {1080, 1920}).AddComponent<Surface>();
        runner.Frame();
    }
};

void BM_RaycastAll(benchmark::State& state) {
    Scene scene;
    std::vector<RaycastResult> hits;
    const Vec2 at = scene.runner.world().WorldToScreen({0, 150});
    for (auto _ : state) {
        scene.events.RaycastAll(at, hits);
        benchmark::DoNotOptimize(hits.data());
    }
}
BENCHMARK(BM_RaycastAll);

void BM_FrameWithOneDragEvent(benchmark::State& state) {
    Scene scene;
    scene.runner.PointerDown({270, 400});
    scene.runner.Frame();
    float x = 0;
    for (auto _ : state) {
        x = x > 200 ? 0 : x + 1;
        scene.runner.PointerMove({200 + x, 400});
        scene.runner.Frame();
    }
}
BENCHMARK(BM_FrameWithOneDragEvent);

}  // namespace
}  // namespace vindrel

BENCHMARK_MAIN();
