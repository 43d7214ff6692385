/*
 * Builds object templates on demand from registered builders and returns the same root until it is
 * destroyed. Builders are kept apart from built roots, so an unloaded path can be loaded again.
 */
#include "engine/resources.h"

#include "engine/world.h"

namespace vindrel {

void Resources::Register(const std::string& path, Builder builder) {
    builders_[path] = std::move(builder);
    loaded_.erase(path);
}

bool Resources::Has(std::string_view path) const {
    return builders_.find(path) != builders_.end();
}

GameObject* Resources::Load(std::string_view path) {
    // An entry whose reference has gone null counts as not loaded and is rebuilt.
    if (auto it = loaded_.find(path); it != loaded_.end() && it->second) return it->second.get();
    auto builder = builders_.find(path);
    if (builder == builders_.end()) return nullptr;
    // Named after the last path segment: "Stages/005_Before" gives "005_Before"; without a slash
    // the whole path is used.
    std::string name(path.substr(path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1));
    World::BuildScope build(world_);
    GameObject& root = world_.AdoptRoot(std::make_unique<GameObject>(world_, name), World::TEMPLATE_SCENE);
    builder->second(root);
    loaded_[std::string(path)] = Ref<GameObject>(&root);
    return &root;
}

bool Resources::IsLoaded(std::string_view path) const {
    auto it = loaded_.find(path);
    return it != loaded_.end() && it->second;
}

void Resources::Unload(std::string_view path) {
    auto it = loaded_.find(path);
    if (it == loaded_.end()) return;
    if (GameObject* root = it->second.get()) world_.Destroy(*root);
    loaded_.erase(it);
}

}  // namespace vindrel
