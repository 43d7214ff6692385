/*
 * Draws one textured rectangle per element through the painter, and asks for a redraw only when
 * the sprite, texture or UV rectangle really changes.
 */
#include "engine/ui/image.h"

#include "engine/game_object.h"
#include "engine/ui/ui_painter.h"

namespace vindrel {

void Image::SetSprite(const Sprite& sprite) {
    if (sprite == sprite_) return;
    sprite_ = sprite;
    Touch();
}

void Image::SetNativeSize() {
    if (sprite_.pixelSize.x > 0 && sprite_.pixelSize.y > 0) transform().SetSize(sprite_.pixelSize);
}

void Image::Populate(UiPainter& painter) {
    painter.FillRect(transform(), transform().rect(), sprite_.uv, drawColor(), sprite_.texture, material());
}

LayoutSizes Image::GetLayoutSizes(int axis) const {
    // The minimum of 0 counts as a given value, while -1 leaves the flexible size to other
    // components. Without a texture the preferred size is 0.
    return {0, sprite_.texture ? AxisOf(sprite_.pixelSize, axis) : 0, -1};
}

void RawImage::SetTexture(TextureId texture) {
    if (texture == texture_) return;
    texture_ = texture;
    Touch();
}

void RawImage::SetUvRect(Rect uv) {
    if (uv == uvRect_) return;
    uvRect_ = uv;
    Touch();
}

void RawImage::Populate(UiPainter& painter) {
    painter.FillRect(transform(), transform().rect(), uvRect_, drawColor(), texture_, material());
}

}  // namespace vindrel
