/*
 * Turns local-space rectangles, text layouts and masks into viewport-space geometry and appends it
 * to the draw list builder. An effect is read through effect_ at the moment of each draw, so the
 * caller sets it, draws the element, and clears it before its PaintEffect goes away. FillRect and
 * DrawText apply that effect; PushMask ignores it.
 */
#include "engine/ui/ui_painter.h"

#include <algorithm>

#include "engine/text/text_draw.h"

namespace vindrel {

Color UiPainter::EffectColor(Color own) const {
    Color c = effect_->color;
    if (effect_->useGraphicAlpha) c.a *= own.a;
    return c;
}

void UiPainter::FillRect(const RectTransform& t, Rect local, Rect uv, Color color, TextureId texture,
                         const Material& material) {
    if (effect_) {
        if (ToRgba8(color).a == 0) return;  // an invisible element casts no outline
        local.x += effect_->offset.x;
        local.y += effect_->offset.y;
        color = EffectColor(color);
    }
    const Rgba8 c = ToRgba8(color);
    if (c.a == 0) return;
    const Affine2D m = ToViewport(t);
    // Corners go around the rectangle from min, and v pairs them with the uv corners in the same
    // order, so the two lists must change together.
    const Vec2 p[4] = {m.Apply(local.min()), m.Apply({local.x + local.width, local.y}), m.Apply(local.max()),
                       m.Apply({local.x, local.y + local.height})};
    const DrawVertex v[4] = {{p[0].x, p[0].y, uv.x, uv.y, c},
                             {p[1].x, p[1].y, uv.x + uv.width, uv.y, c},
                             {p[2].x, p[2].y, uv.x + uv.width, uv.y + uv.height, c},
                             {p[3].x, p[3].y, uv.x, uv.y + uv.height, c}};
    DrawStyle style;
    style.texture = texture;
    style.material = material.name;
    style.params = material.values.data();
    style.paramCount = material.values.size();
    builder_.AddQuad(style, v);
}

void UiPainter::DrawText(const RectTransform& t, const TextLayout& layout, Color color, float dilate) {
    Affine2D m = ToViewport(t);
    if (effect_) {
        if (ToRgba8(color).a == 0) return;
        // The offset sits on the right of m, so it is applied in local units first and turns and
        // scales with the element.
        m = m * Affine2D::Trs(effect_->offset, 0, {1, 1});
        color = EffectColor(color);
        // Local units to signed-distance units; the atlas cannot grow a glyph past its spread.
        if (layout.scale > 0)
            dilate =
                std::clamp(dilate + effect_->thicken / layout.scale * font_.DistancePerPixel(), 0.0f, 0.45f);
    }
    AppendText(builder_, font_, layout, m, ToRgba8(color), fontTexture_, dilate);
}

void UiPainter::PushMask(const RectTransform& t) {
    const Affine2D m = ToViewport(t);
    const Rect r = t.rect();
    const Vec2 p[4] = {m.Apply(r.min()), m.Apply({r.x + r.width, r.y}), m.Apply(r.max()),
                       m.Apply({r.x, r.y + r.height})};
    const Rgba8 c{};
    const DrawVertex v[4] = {{p[0].x, p[0].y, 0, 0, c},
                             {p[1].x, p[1].y, 0, 0, c},
                             {p[2].x, p[2].y, 0, 0, c},
                             {p[3].x, p[3].y, 0, 0, c}};
    builder_.PushMask(v, 4);
}

}  // namespace vindrel
