// Resources: object templates by path ("Stages/005_Before").
//
// A template is built once, on first load, by the builder registered for its path, and kept
// in a hidden scene where it never becomes active (no Awake); Instantiate makes live copies.
// Unload destroys a built template (at the end of the frame); the next Load builds it again.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/ref.h"

namespace vindrel {

class GameObject;
class World;

class Resources {
  public:
    using Builder = std::function<void(GameObject& root)>;
    explicit Resources(World& world) : world_(world) {}

    void Register(const std::string& path, Builder builder);
    bool Has(std::string_view path) const;
    // The template at `path`, built on first use; null when nothing is registered there.
    GameObject* Load(std::string_view path);
    bool IsLoaded(std::string_view path) const;
    void Unload(std::string_view path);

  private:
    World& world_;
    std::map<std::string, Builder, std::less<>> builders_;
    std::map<std::string, Ref<GameObject>, std::less<>> loaded_;
};

}  // namespace vindrel
