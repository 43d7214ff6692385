#include "engine/text/text_draw.h"

#include <algorithm>
#include <cmath>

namespace vindrel {

float PixelsPerUnit(const Affine2D& m) {
    return std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
}

void AppendText(DrawListBuilder& builder, const FontAtlas& font, const TextLayout& layout,
                const Affine2D& toTarget, Rgba8 color, TextureId atlasTexture, float dilate) {
    if (layout.quads.empty() || color.a == 0) return;
    const float atlasToTarget = layout.scale * PixelsPerUnit(toTarget);
    if (atlasToTarget <= 0) return;
    // Half a target pixel of distance on each side of the edge, in the vertices (so labels of
    // every size share a batch); quantised, so a label drawn a hair larger looks the same.
    float smoothing = std::clamp(0.5f * font.DistancePerPixel() / atlasToTarget, 0.004f, 0.45f);
    smoothing = std::round(smoothing * 1024.0f) / 1024.0f;
    DrawStyle style;
    style.texture = atlasTexture;
    style.material = "text_sdf";
    for (const GlyphQuad& q : layout.quads) {
        const Vec2 corners[4] = {toTarget.Apply(q.min), toTarget.Apply({q.max.x, q.min.y}),
                                 toTarget.Apply(q.max), toTarget.Apply({q.min.x, q.max.y})};
        const DrawVertex v[4] = {
            {corners[0].x, corners[0].y, q.uvMin.x, q.uvMin.y, color, smoothing, dilate},
            {corners[1].x, corners[1].y, q.uvMax.x, q.uvMin.y, color, smoothing, dilate},
            {corners[2].x, corners[2].y, q.uvMax.x, q.uvMax.y, color, smoothing, dilate},
            {corners[3].x, corners[3].y, q.uvMin.x, q.uvMax.y, color, smoothing, dilate}};
        builder.AddQuad(style, v);
    }
}

}  // namespace vindrel
