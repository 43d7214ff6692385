#include "engine/effects/effect_draw.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/world.h"

namespace vindrel {

Affine2D WorldToViewport(const UiPainter& painter, const RectTransform& t) {
    const Affine2D local = t.localToWorldMatrix();
    const float det = local.a * local.d - local.b * local.c;
    if (std::fabs(det) > 1e-8f) return painter.ToViewport(t) * local.Inverse();
    // A flat transform has no inverse: draw in world units, as the UI renderer maps them.
    return painter.WorldToViewport();
}

}  // namespace vindrel
