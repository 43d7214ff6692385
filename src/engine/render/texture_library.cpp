#include "engine/render/texture_library.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "engine/log.h"
#include "engine/render/bitmap.h"

namespace vindrel {

namespace {
// Width and height from a PNG's header, without decoding it (logic-only runs).
bool PngSize(const std::string& path, int& width, int& height) {
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
    static const unsigned char SIGNATURE[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    if (!std::equal(SIGNATURE, SIGNATURE + 8, header)) return false;
    auto be32 = [&](int at) {
        return int(header[at]) << 24 | int(header[at + 1]) << 16 | int(header[at + 2]) << 8 |
               int(header[at + 3]);
    };
    width = be32(16);
    height = be32(20);
    return width > 0 && height > 0;
}
}  // namespace

TextureLibrary::TextureLibrary(World& world, RenderDevice* device, std::string assetRoot)
    : world_(world), device_(device), root_(std::move(assetRoot)) {
    world_.AddSystem(this);
}

TextureLibrary::~TextureLibrary() {
    world_.RemoveSystem(this);
    if (device_) {
        for (auto& [path, sprite] : cache_)
            if (sprite.texture) device_->DestroyTexture(sprite.texture);
        for (auto& [path, held] : held_)
            if (held.sprite.texture) device_->DestroyTexture(held.sprite.texture);
    }
}

std::string TextureLibrary::PathOf(std::string_view relativePath) const {
    return root_ + "/" + std::string(relativePath);
}

bool TextureLibrary::Exists(std::string_view relativePath) const {
    return std::ifstream(PathOf(relativePath)).good();
}

Sprite TextureLibrary::Load(std::string_view relativePath) {
    if (auto it = cache_.find(relativePath); it != cache_.end()) return it->second;
    Sprite sprite;
    if (auto held = held_.find(relativePath); held != held_.end()) {
        sprite = held->second.sprite;  // kept from now on; its holders' releases do nothing
        held_.erase(held);
    } else {
        sprite = Decode(PathOf(relativePath));
    }
    cache_.emplace(std::string(relativePath), sprite);
    return sprite;
}

Sprite TextureLibrary::Acquire(std::string_view relativePath) {
    if (auto it = cache_.find(relativePath); it != cache_.end()) return it->second;
    auto it = held_.find(relativePath);
    if (it == held_.end())
        it = held_.emplace(std::string(relativePath), Held{Decode(PathOf(relativePath))}).first;
    ++it->second.holders;
    return it->second.sprite;
}

void TextureLibrary::Release(std::string_view relativePath) {
    if (cache_.count(relativePath)) return;
    auto it = held_.find(relativePath);
    if (it == held_.end()) {
        LogWarning("TextureLibrary: released " + std::string(relativePath) + ", which nobody holds");
        return;
    }
    if (--it->second.holders > 0) return;
    if (device_ && it->second.sprite.texture) device_->DestroyTexture(it->second.sprite.texture);
    held_.erase(it);
}

Sprite TextureLibrary::Decode(const std::string& path) const {
    Sprite sprite;
    if (device_) {
        Bitmap bitmap = LoadBitmapOrPlaceholder(path);  // logs a missing or broken file
        sprite.texture = CreateTexture(*device_, bitmap);
        sprite.pixelSize = {float(bitmap.width), float(bitmap.height)};
    } else {
        int w = 0, h = 0;
        if (!PngSize(path, w, h)) {
            LogError("TextureLibrary: cannot read " + path);
            w = h = 64;
        }
        sprite.pixelSize = {float(w), float(h)};
    }
    return sprite;
}

}  // namespace vindrel
