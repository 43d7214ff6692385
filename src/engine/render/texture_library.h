// TextureLibrary: sprites loaded by asset path ("ui/coin.png"), each file decoded and uploaded
// once. A missing or broken file gives one log error and the placeholder checker. Without a
// render device (logic-only runs) sprites carry their pixel size and no texture.
//
// Load keeps its sprites for the library's life (the UI art). Acquire and Release are for
// pictures shown only for a while (a list's thumbnails): the texture lives while someone
// holds it and is destroyed when the last holder releases it.
#pragma once
#include <map>
#include <string>
#include <string_view>

#include "engine/ui/image.h"
#include "engine/world.h"
#include "platform/render_device.h"

namespace vindrel {

class TextureLibrary final : public EngineSystem {
  public:
    // Registers itself with `world` (find it with world.GetSystem<TextureLibrary>()).
    TextureLibrary(World& world, RenderDevice* device, std::string assetRoot);
    ~TextureLibrary() override;
    TextureLibrary(const TextureLibrary&) = delete;
    TextureLibrary& operator=(const TextureLibrary&) = delete;

    Sprite Load(std::string_view relativePath);
    // Load, counted: each Acquire needs one Release. A path that Load keeps is not counted.
    Sprite Acquire(std::string_view relativePath);
    void Release(std::string_view relativePath);
    // Textures held through Acquire now.
    size_t heldCount() const { return held_.size(); }
    bool Exists(std::string_view relativePath) const;
    std::string PathOf(std::string_view relativePath) const;
    const std::string& assetRoot() const { return root_; }
    RenderDevice* device() const { return device_; }

  private:
    World& world_;
    RenderDevice* device_;
    std::string root_;
    Sprite Decode(const std::string& path) const;

    struct Held {
        Sprite sprite;
        int holders = 0;
    };
    std::map<std::string, Sprite, std::less<>> cache_;
    std::map<std::string, Held, std::less<>> held_;
};

}  // namespace vindrel
