// TextureHold: textures of the library held for as long as its object lives, through
// TextureLibrary::Acquire and Release. An object template built from pictures shown only for
// a while (a day's pictures) holds them, and each copy Instantiate makes holds them again, so
// a texture goes when the template and its last copy are gone. Without a texture library
// (logic-only runs) nothing is held.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/ui/image.h"

namespace vindrel {

class TextureLibrary;

class TextureHold final : public Component {
  public:
    TextureHold() = default;
    TextureHold(const TextureHold& other);
    ~TextureHold() override;
    TextureHold& operator=(const TextureHold&) = delete;

    // The sprite of an asset path, held until this component goes.
    Sprite Acquire(std::string_view relativePath);
    const std::vector<std::string>& paths() const { return paths_; }

  private:
    TextureLibrary* Library() const;
    std::vector<std::string> paths_;
};

}  // namespace vindrel
