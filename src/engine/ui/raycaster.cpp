// The UI raycast: walks the scene in the UI renderer's draw order, so what is drawn on top is
// hit first, and clips by the same rectangular masks.
#include <algorithm>

#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"

namespace vindrel {

namespace {

struct RaycastWalk {
    Vec2 screen;
    Vec2 world;
    std::vector<const RectTransform*> masks;
    std::vector<RaycastResult>& out;
    int depth = 0;

    bool InsideMasks() const {
        return std::all_of(masks.begin(), masks.end(),
                           [&](const RectTransform* m) { return m->ContainsWorldPoint(world); });
    }

    void Visit(GameObject& object) {
        if (!object.activeSelf()) return;
        RectMask* mask = object.GetComponent<RectMask>();
        if (mask && !mask->enabled()) mask = nullptr;
        for (size_t i = 0; i < object.componentCount(); ++i) {
            auto* g = dynamic_cast<Graphic*>(object.GetComponentAt(i));
            if (!g || !g->isActiveAndEnabled()) continue;
            const int d = depth++;
            // A mask's own graphic still takes hits when it is not shown (it is the mask's shape).
            if (!g->raycastTarget() || !InsideMasks() || !g->HitsWorldPoint(world)) continue;
            RaycastResult r;
            r.gameObject = Ref<GameObject>(&object);
            r.worldPosition = {world.x, world.y, object.transform().position().z};
            r.screenPosition = screen;
            r.depth = d;
            r.graphic = Ref<Graphic>(g);
            out.push_back(r);
        }
        if (mask) masks.push_back(&object.transform());
        for (size_t i = 0; i < object.childCount(); ++i) Visit(*object.GetChild(i));
        if (mask) masks.pop_back();
    }
};

}  // namespace

void RaycastGraphics(World& world, Vec2 screen, std::vector<RaycastResult>& out) {
    // Anywhere in the window: what is drawn around the design's viewport takes taps too.
    const Vec2 low = world.WindowToScreen({0, world.windowSize().y});
    const Vec2 high = world.WindowToScreen({world.windowSize().x, 0});
    if (!(screen.x >= low.x && screen.y >= low.y && screen.x <= high.x && screen.y <= high.y)) return;
    if (!(world.canvasScaleFactor() > 0)) return;
    const size_t first = out.size();
    RaycastWalk walk{screen, world.ScreenToWorld(screen), {}, out};
    for (GameObject* root : world.Roots()) walk.Visit(*root);
    std::reverse(out.begin() + long(first), out.end());  // drawn last = on top = first
}

}  // namespace vindrel
