#include "engine/effects/effect_draw.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/world.h"

namespace vindrel {

Affine2D WorldToViewport(const UiPainter& painter, const RectTransform& t) {
    const Affine2D local = t.localToWorldMatrix();
    const float det = local.a * local.d - local.b * local.c;
    if (std::fabs(det) > 1e-8f) return painter.ToViewport(t) * local.Inverse();
    // Same mapping as the UI renderer's: canvas centre at the viewport centre.
    const World& world = t.gameObject().world();
    const Rect vp = world.viewport();
    const float s = world.canvasScaleFactor();
    return Affine2D::Trs({vp.width / 2, vp.height / 2}, 0, {s, s});
}

}  // namespace vindrel
