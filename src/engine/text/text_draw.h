// Emits a laid-out label into a draw list with the "text_sdf" material, the edge smoothing
// matched to the label's size on the target so glyphs stay crisp at any scale (smoothing and
// dilation ride in the vertices: every label of the atlas is one batch).
#pragma once
#include "engine/math.h"
#include "engine/text/text_layout.h"
#include "platform/draw_list.h"

namespace vindrel {

// `toTarget` maps the label's local space to target pixels; `dilate` > 0 thickens the glyphs
// (an outline drawn beneath the label uses it).
void AppendText(DrawListBuilder& builder, const FontAtlas& font, const TextLayout& layout,
                const Affine2D& toTarget, Rgba8 color, TextureId atlasTexture, float dilate = 0);

// Target pixels per local unit of a transform (its mean scale).
float PixelsPerUnit(const Affine2D& m);

}  // namespace vindrel
