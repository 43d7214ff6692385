// GameObject: a node of the scene tree with a name, a layer, an active flag, a RectTransform,
// ordered children and components.
//
// Objects are owned by their scene (roots) or their parent; components by their object.
// Hold other objects through Ref<T>, never raw pointers across frames. Create objects with
// World::CreateObject or Instantiate; remove them with World::Destroy (end of frame).
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/component.h"
#include "engine/rect_transform.h"

namespace vindrel {

class GameObject final : public Object {
  public:
    GameObject(World& world, std::string name);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    // World::Destroy was called for it or an ancestor: it goes at the end of the frame, and
    // layout already leaves it out so the objects after it take their new places this frame.
    bool destroyPending() const;
    void SetActive(bool active);
    // Asks for a redraw when this object is drawn (active in the hierarchy): a hidden object's
    // changes show nothing, and showing it redraws anyway.
    void MarkChanged() const;

    RectTransform& transform() { return transform_; }
    const RectTransform& transform() const { return transform_; }
    World& world() const { return *world_; }

    GameObject* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    GameObject* GetChild(size_t index) const {
        return index < children_.size() ? children_[index].get() : nullptr;
    }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(-1); }
    // Moves under `parent` (null: to the root of its scene), keeping its world placement or not.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    bool IsChildOf(const GameObject& ancestor) const;
    // A descendant by a path of names ("Panel/BtnClose"), or null.
    GameObject* Find(std::string_view path) const;
    // Names from the root down, joined by '/'.
    std::string Path() const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    size_t componentCount() const { return components_.size(); }
    Component* GetComponentAt(size_t i) const { return components_[i].get(); }

    // Keeps a subscription until this object is destroyed.
    void AddSubscription(Subscription s) { subscriptions_.push_back(std::move(s)); }
    // Visits this object and its descendants, parents first.
    void Walk(const std::function<void(GameObject&)>& visit);

  private:
    friend class World;
    friend class RectTransform;
    using Cloner = std::unique_ptr<Component> (*)(const Component&);
    Component& AttachComponent(std::unique_ptr<Component> component, Cloner cloner);

    World* world_;
    std::string name_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroying_ = false;
    bool destroyRequested_ = false;
    bool activeApplied_ = false;  // last hierarchy-active state whose callbacks were sent
    int scene_ = 0;               // the World's scene slot of the root this object is under
    GameObject* parent_ = nullptr;
    RectTransform transform_;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<Cloner> cloners_;  // parallel to components_; null when a type cannot be copied
    std::vector<Subscription> subscriptions_;
};

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    Cloner cloner = nullptr;
    if constexpr (std::is_copy_constructible_v<T>)
        cloner = [](const Component& c) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(c));
        };
    return static_cast<T&>(AttachComponent(std::make_unique<T>(std::forward<Args>(args)...), cloner));
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (auto& child : children_)
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (auto& child : children_)
        for (T* t : child->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

template <class T>
void Component::Invoke(void (T::*operation)(), float seconds) {
    static_assert(std::is_base_of_v<Component, T>);
    Ref<T> self(static_cast<T*>(this));
    ScheduleCall(seconds, [self, operation] {
        if (T* target = self.get()) (target->*operation)();
    });
}

}  // namespace vindrel
