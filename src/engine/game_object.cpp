/*
 * Keeps the object tree and reports changes in it to the World. A node sits in exactly one owning
 * list, its parent's children or its scene's roots, and moving it hands the unique_ptr from one to
 * the other. Hierarchy-wide state is worked out by walking up the parents. Changes to activity or
 * parent are stored first, then marked for redraw, then synced.
 */
#include "engine/game_object.h"

#include <algorithm>

#include "engine/world.h"

namespace vindrel {

GameObject::GameObject(World& world, std::string name)
    : world_(&world), name_(std::move(name)), transform_(*this) {
    world.Register(*this);
}

GameObject::~GameObject() {
    // Cleared by hand because member destruction would take the components before the children,
    // and only after this object had been unregistered.
    children_.clear();
    for (auto& c : components_) world_->Unregister(*c);
    components_.clear();
    world_->Unregister(*this);
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_ || o->destroying_) return false;
    return scene_ != World::TEMPLATE_SCENE;
}

// A requested destroy counts here but not in activeInHierarchy, so an object can be pending and
// still active.
bool GameObject::destroyPending() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (o->destroyRequested_ || o->destroying_) return true;
    return false;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Goes straight to the World: this object's own MarkChanged does nothing once it is inactive,
    // so hiding it would not redraw.
    world_->MarkChanged();
    world_->Sync(*this);
}

void GameObject::MarkChanged() const {
    if (activeInHierarchy()) world_->MarkChanged();
}

int GameObject::GetSiblingIndex() const {
    auto& list = parent_ ? parent_->children_ : world_->scenes_[scene_].roots;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return int(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : world_->scenes_[scene_].roots;
    int current = GetSiblingIndex();
    if (current < 0) return;
    // The list holds at least this object here, so size() - 1 cannot wrap around.
    size_t target = index < 0 ? list.size() - 1 : std::min(size_t(index), list.size() - 1);
    if (target == size_t(current)) return;
    auto owned = std::move(list[size_t(current)]);
    // The target is the final index: moving A to 2 in A B C D leaves B C D, then gives B C A D.
    list.erase(list.begin() + current);
    list.insert(list.begin() + long(target), std::move(owned));
    MarkChanged();
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(*this))) return;
    // World placement depends on the old parent, so it is read before detaching.
    Vec3 worldPos = transform_.position();
    float worldRot = transform_.rotation();
    Vec3 worldScale = transform_.lossyScale();
    int scene = scene_;
    auto owned = world_->Detach(*this);
    if (!owned) return;
    if (parent) {
        parent_ = parent;
        // Descendants carry their own scene_, which activeInHierarchy reads, so the whole subtree
        // is updated.
        Walk([s = parent->scene_](GameObject& o) { o.scene_ = s; });
        parent->children_.push_back(std::move(owned));
    } else {
        world_->AdoptRoot(std::move(owned),
                          scene == World::TEMPLATE_SCENE ? World::TEMPLATE_SCENE : World::ACTIVE_SCENE);
    }
    if (worldPositionStays) {
        Vec3 parentScale = parent ? parent->transform_.lossyScale() : Vec3::One();
        auto safe = [](float a, float b) { return b == 0 ? a : a / b; };
        // World scale 2 under a parent of 4 gives local 0.5; an axis where the parent is 0 keeps
        // the world value.
        transform_.localScale_ = {safe(worldScale.x, parentScale.x), safe(worldScale.y, parentScale.y),
                                  safe(worldScale.z, parentScale.z)};
        transform_.SetRotation(worldRot);
        transform_.SetPosition(worldPos);
    }
    world_->MarkChanged();
    world_->Sync(*this);
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

// An empty path returns this object. Each name takes the first match without backtracking, so a
// second child of the same name is never searched.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty() && current) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& child : current->children_)
            if (child->name_ == name && !child->destroying_) {
                next = child.get();
                break;
            }
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(current);
}

std::string GameObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

void GameObject::Walk(const std::function<void(GameObject&)>& visit) {
    visit(*this);
    // Indexed so that a visit may append children without invalidating the loop.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->Walk(visit);
}

Component& GameObject::AttachComponent(std::unique_ptr<Component> component, Cloner cloner) {
    Component& ref = *component;
    world_->Register(ref);
    ref.gameObject_ = this;
    components_.push_back(std::move(component));
    cloners_.push_back(cloner);
    MarkChanged();
    if (world_->buildDepth_ > 0)
        world_->pendingSyncs_.push_back(Ref<GameObject>(this));
    else
        world_->SyncComponent(ref, activeInHierarchy());
    return ref;
}

}  // namespace vindrel
