// What a Graphic draws with: maps its rect transform from world units (design pixels, origin
// at the canvas centre, y up) to viewport pixels and appends to the frame's draw list.
// An effect pass (an outline drawn beneath an element) shifts the element's geometry and
// replaces its colour while it is set.
#pragma once
#include "engine/math.h"
#include "engine/rect_transform.h"
#include "engine/text/font_atlas.h"
#include "engine/text/text_layout.h"
#include "engine/ui/graphic.h"
#include "platform/draw_list.h"

namespace vindrel {

struct PaintEffect {
    Vec2 offset;                  // local units
    Color color;                  // replaces the element's colour
    bool useGraphicAlpha = true;  // multiply the element's own alpha in
    float thicken = 0;            // text only: glyphs grown by this many local units
};

class UiPainter {
  public:
    UiPainter(DrawListBuilder& builder, const Affine2D& worldToViewport, const FontAtlas& font,
              TextureId fontTexture)
        : builder_(builder), worldToViewport_(worldToViewport), font_(font), fontTexture_(fontTexture) {}

    // `local` in the transform's local space; `uv` a rectangle of the texture.
    void FillRect(const RectTransform& t, Rect local, Rect uv, Color color, TextureId texture,
                  const Material& material);
    void DrawText(const RectTransform& t, const TextLayout& layout, Color color, float dilate = 0);
    // Later draws show only inside the transform's rect, until the matching PopMask.
    void PushMask(const RectTransform& t);
    void PopMask() { builder_.PopMask(); }
    // Geometry appended while an effect is set is drawn as that effect; null ends it.
    void SetEffect(const PaintEffect* effect) { effect_ = effect; }

    const FontAtlas& font() const { return font_; }
    DrawListBuilder& builder() { return builder_; }
    Affine2D ToViewport(const RectTransform& t) const { return worldToViewport_ * t.localToWorldMatrix(); }
    const Affine2D& WorldToViewport() const { return worldToViewport_; }

  private:
    Color EffectColor(Color own) const;

    DrawListBuilder& builder_;
    Affine2D worldToViewport_;
    const FontAtlas& font_;
    TextureId fontTexture_;
    const PaintEffect* effect_ = nullptr;
};

}  // namespace vindrel
