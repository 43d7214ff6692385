// Image and RawImage: a textured rectangle filling the element's rect, tinted by its colour.
// Image shows a sprite (a texture and the part of it the picture covers); RawImage shows a
// whole texture through a UV rectangle (the page-curl book scrolls captures with it).
// In a layout, an Image asks for its sprite's pixel size as its preferred size.
#pragma once
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"

namespace vindrel {

struct Sprite {
    TextureId texture;     // null: plain colour
    Rect uv{0, 0, 1, 1};   // part of the texture, in uv units (v up)
    Vec2 pixelSize{0, 0};  // native size in pixels (for SetNativeSize)
    friend bool operator==(const Sprite&, const Sprite&) = default;
};

class Image : public Graphic, public ILayoutElement {
  public:
    const Sprite& sprite() const { return sprite_; }
    void SetSprite(const Sprite& sprite);
    // Sizes the rect to the sprite's pixels.
    void SetNativeSize();
    void Populate(UiPainter& painter) override;
    LayoutSizes GetLayoutSizes(int axis) const override;

  private:
    Sprite sprite_;
};

class RawImage : public Graphic {
  public:
    TextureId texture() const { return texture_; }
    void SetTexture(TextureId texture);
    Rect uvRect() const { return uvRect_; }
    void SetUvRect(Rect uv);
    void Populate(UiPainter& painter) override;

  private:
    TextureId texture_;
    Rect uvRect_{0, 0, 1, 1};
};

}  // namespace vindrel
