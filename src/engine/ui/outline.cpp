/*
 * Each setter returns early when the value is unchanged, so the object is marked changed only when
 * the outline's colour, distance or alpha mode really differs.
 */
#include "engine/ui/outline.h"

#include "engine/game_object.h"

namespace vindrel {

void Outline::SetEffectColor(Color c) {
    if (c == effectColor_) return;
    effectColor_ = c;
    gameObject().MarkChanged();
}

void Outline::SetEffectDistance(Vec2 d) {
    if (d == effectDistance_) return;
    effectDistance_ = d;
    gameObject().MarkChanged();
}

void Outline::SetUseGraphicAlpha(bool on) {
    if (on == useGraphicAlpha_) return;
    useGraphicAlpha_ = on;
    gameObject().MarkChanged();
}

}  // namespace vindrel
