#include "engine/render/texture_hold.h"

#include "engine/game_object.h"
#include "engine/render/texture_library.h"
#include "engine/world.h"

namespace vindrel {

// A copy is made before it is attached, so it reaches the library through the original's World.
TextureHold::TextureHold(const TextureHold& other) : Component(other), paths_(other.paths_) {
    if (TextureLibrary* library = other.Library())
        for (const std::string& path : paths_) library->Acquire(path);
}

TextureHold::~TextureHold() {
    // A library that went first has destroyed every texture already.
    if (TextureLibrary* library = Library())
        for (const std::string& path : paths_) library->Release(path);
}

Sprite TextureHold::Acquire(std::string_view relativePath) {
    TextureLibrary* library = Library();
    if (!library) return {};
    paths_.emplace_back(relativePath);
    return library->Acquire(relativePath);
}

TextureLibrary* TextureHold::Library() const {
    return world().GetSystem<TextureLibrary>();
}

}  // namespace vindrel
