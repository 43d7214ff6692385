#include "engine/ui/outline.h"

#include "engine/world.h"

namespace vindrel {

void Outline::SetEffectColor(Color c) {
    effectColor_ = c;
    world().MarkChanged();
}

void Outline::SetEffectDistance(Vec2 d) {
    effectDistance_ = d;
    world().MarkChanged();
}

void Outline::SetUseGraphicAlpha(bool on) {
    useGraphicAlpha_ = on;
    world().MarkChanged();
}

}  // namespace vindrel
