#include "game/stage/eraser_reveal.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/log.h"
#include "engine/render/texture_library.h"
#include "engine/world.h"
#include "game/stage/image_set.h"
#include "game/stage/line_drawer.h"
#include "game/stage/stage_catalog.h"

namespace vindrel {

namespace {
RenderDevice* Device(World& world) {
    auto* library = world.GetSystem<TextureLibrary>();
    return library ? library->device() : nullptr;
}
}  // namespace

void EraserReveal::Start() {
    shown_.width = shown_.height = int(PICTURE_SIZE);
    shown_.Fill({0, 0, 0, 0});
    if (RenderDevice* device = Device(world()))
        texture_ =
            device->CreateTexture({shown_.width, shown_.height, TextureFilter::Linear}, &shown_.pixels[0].r);
    if (_image) _image->SetSprite({texture_, {0, 0, 1, 1}, {PICTURE_SIZE, PICTURE_SIZE}});
}

void EraserReveal::OnDestroy() {
    if (RenderDevice* device = Device(world()); device && texture_) device->DestroyTexture(texture_);
}

void EraserReveal::LoadReveal(int stageId) {
    loadedId_ = stageId;
    auto* library = world().GetSystem<TextureLibrary>();
    std::string path = fmt::format("stages/{:03d}/reveal.png", stageId);
    const bool wasShowing = !reveal_.Empty();
    reveal_ = library && library->Exists(path) ? LoadBitmapOrPlaceholder(library->PathOf(path)) : Bitmap{};
    if (!reveal_.Empty() && (reveal_.width != shown_.width || reveal_.height != shown_.height)) {
        LogError(fmt::format("{}: {}x{}, expected {}x{}; the eraser uncovers nothing", path, reveal_.width,
                             reveal_.height, shown_.width, shown_.height));
        reveal_ = {};
    }
    if (reveal_.Empty()) {
        if (!wasShowing) return;  // already clear
        shown_.Fill({0, 0, 0, 0});
    } else {
        // Every texel keeps the picture's colour and only its alpha follows the paint: the
        // filtered edge of a rubbed patch then fades the picture out instead of mixing in black,
        // which drew a dark line along the edges.
        for (size_t i = 0; i < shown_.pixels.size(); ++i) {
            const uint8_t* src = &reveal_.rgba[i * 4];
            shown_.pixels[i] = {src[0], src[1], src[2], 0};
        }
    }
    if (RenderDevice* device = Device(world()); device && texture_)
        device->UpdateTexture(texture_, {0, 0, shown_.width, shown_.height}, &shown_.pixels[0].r,
                              shown_.width * 4);
}

void EraserReveal::LateUpdate() {
    if (!_lineDrawer || !_imageSet || !_image) return;
    IntRect changed = _lineDrawer->TakeChangedRect();
    // A picture fetched after the day began (the web) is picked up at the first rub.
    if (_imageSet->Id != loadedId_ || (reveal_.Empty() && !changed.Empty())) LoadReveal(_imageSet->Id);
    if (changed.Empty() || reveal_.Empty()) return;
    // Paint texture pixels -> world -> picture pixels (row 0 at the bottom, like the bitmap).
    const PixelCanvas& mask = _lineDrawer->texture;
    Vec2 textureOrigin =
        _lineDrawer->transform().TransformPoint(Vec3(_lineDrawer->transform().rect().min())).xy();
    Vec2 pictureOrigin = _image->transform().TransformPoint(Vec3(_image->transform().rect().min())).xy();
    Vec2 offset = textureOrigin - pictureOrigin;
    int dx = int(std::lround(offset.x)), dy = int(std::lround(offset.y));
    int x0 = std::max(changed.x + dx, 0), x1 = std::min(changed.x + changed.width + dx, shown_.width);
    int y0 = std::max(changed.y + dy, 0), y1 = std::min(changed.y + changed.height + dy, shown_.height);
    if (x0 >= x1 || y0 >= y1) return;
    for (int y = y0; y < y1; ++y) {
        const uint8_t* src = &reveal_.rgba[(size_t(y) * size_t(reveal_.width) + size_t(x0)) * 4];
        for (int x = x0; x < x1; ++x, src += 4) {
            bool painted = mask.pixels[size_t(y - dy) * size_t(mask.width) + size_t(x - dx)].a != 0;
            shown_.At(x, y).a = painted ? src[3] : uint8_t(0);
        }
    }
    IntRect rect{x0, y0, x1 - x0, y1 - y0};
    if (RenderDevice* device = Device(world()); device && texture_)
        device->UpdateTexture(texture_, rect, &shown_.At(x0, y0).r, shown_.width * 4);
    _image->gameObject().MarkChanged();  // the texture changed under the same sprite
}

}  // namespace vindrel
