// TextureLibrary: sprites loaded by asset path ("ui/coin.png"), each file decoded and uploaded
// once. A missing or broken file gives one log error and the placeholder checker. Without a
// render device (logic-only runs) sprites carry their pixel size and no texture.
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
    bool Exists(std::string_view relativePath) const;
    std::string PathOf(std::string_view relativePath) const;
    const std::string& assetRoot() const { return root_; }
    RenderDevice* device() const { return device_; }

  private:
    World& world_;
    RenderDevice* device_;
    std::string root_;
    std::map<std::string, Sprite, std::less<>> cache_;
};

}  // namespace vindrel
