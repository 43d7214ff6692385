/*
 * Paints pointer strokes into a pixel buffer in memory and mirrors them to a device texture. A
 * press stores the first point, each drag paints from the stored point to the new one, and Apply
 * uploads the rectangle gathered since the last upload.
 */
#include "game/stage/painter.h"

#include <algorithm>

#include "engine/render/texture_library.h"
#include "engine/ui/image.h"
#include "engine/world.h"

namespace vindrel {

RenderDevice* Painter::Device() const {
    auto* library = world().GetSystem<TextureLibrary>();
    return library ? library->device() : nullptr;
}

void Painter::Start() {
    Rect r = transform().rect();
    // At least one pixel each way, so that pixels[0] below exists even for an empty rectangle.
    texture.width = std::max(1, int(r.width));
    texture.height = std::max(1, int(r.height));
    texture.Fill(ToRgba8(bgColor));
    if (RenderDevice* device = Device())
        textureId_ = device->CreateTexture({texture.width, texture.height, TextureFilter::Linear},
                                           &texture.pixels[0].r);
    if (auto* image = GetComponent<Image>())
        image->SetSprite({textureId_, {0, 0, 1, 1}, {float(texture.width), float(texture.height)}});
}

void Painter::OnDestroy() {
    if (RenderDevice* device = Device(); device && textureId_) device->DestroyTexture(textureId_);
}

void Painter::OnPointerDown(PointerEventData& eventData) {
    beforeMousePos = GetPosition(eventData);
}

void Painter::OnDrag(PointerEventData& eventData) {
    Vec3 c = GetPosition(eventData);
    LineTo(beforeMousePos, c, lineColor);
    beforeMousePos = c;
    Apply();
}

Vec3 Painter::GetPosition(const PointerEventData&) const {
    return PointerPixel(_canvas.get(), world().pointerPosition());
}

void Painter::LineTo(Vec3 start, Vec3 end, Color color) {
    if (texture.pixels.empty()) return;  // before Start
    // The union lets several LineTo calls share one upload.
    changed_ =
        UnionRect(changed_, painter_.LineTo(texture, start, end, BLOCK_SIZE, BLOCK_SIZE, ToRgba8(color)));
}

void Painter::Apply() {
    if (changed_.Empty()) return;
    IntRect rect = std::exchange(changed_, IntRect{});
    gameObject().MarkChanged();  // the texture changed under the same sprite
    // The pointer is to the rectangle's first pixel, but the stride is a full texture row at four
    // bytes a pixel.
    if (RenderDevice* device = Device(); device && textureId_)
        device->UpdateTexture(textureId_, rect, &texture.At(rect.x, rect.y).r, texture.width * 4);
}

}  // namespace vindrel
