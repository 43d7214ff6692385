// Ref<T>: a weak handle to a scene object or component (slot index plus generation).
//
// A Ref reads as empty once its target is destroyed, so "does it still exist?" is `if (ref)`.
// Refs keep the slot table alive, so a Ref that outlives its World (a static singleton, say)
// reads empty instead of dangling. Main thread only.
//
// While a subtree is cloned (Instantiate), copying a Ref that points into the subtree yields
// a Ref to the corresponding clone, so references inside a clone stay inside it.
#pragma once
#include <cassert>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace vindrel {

class Object;

namespace detail {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

class SlotTable {
  public:
    // Reserves a slot; its object may be set later (clones reserve before they exist).
    uint32_t Allocate(Object* object);
    void Release(uint32_t index);
    // Marks every slot dead (the World is going away).
    void ReleaseAll();
    Slot& operator[](uint32_t index) { return slots_[index]; }

  private:
    std::vector<Slot> slots_{Slot{}};  // slot 0 is never used: index 0 means "no object"
    std::vector<uint32_t> free_;
};

struct SlotId {
    uint32_t index = 0, generation = 0;
    friend bool operator==(SlotId, SlotId) = default;
};
struct SlotIdHash {
    size_t operator()(SlotId id) const {
        return std::hash<uint64_t>{}(uint64_t(id.index) | uint64_t(id.generation) << 32);
    }
};

// Active only while Instantiate copies a subtree.
using CloneMap = std::unordered_map<SlotId, SlotId, SlotIdHash>;
CloneMap*& ActiveCloneMap();

}  // namespace detail

// Base of everything a Ref can point to: GameObject and Component.
class Object {
  public:
    Object() = default;
    // A copy is a new, unregistered object; the World gives it its own slot.
    Object(const Object&) {}
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    detail::SlotId slotId() const { return {index_, generation_}; }

  private:
    friend class World;
    template <class T>
    friend class Ref;
    std::shared_ptr<detail::SlotTable> table_;
    uint32_t index_ = 0, generation_ = 0;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // A handle to a live, registered object (or empty for null).
    Ref(T* object) {
        if (object && object->Object::table_) {
            table_ = object->Object::table_;
            id_ = {object->Object::index_, object->Object::generation_};
        }
    }
    Ref(const Ref& other) : table_(other.table_), id_(Remapped(other.id_)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : table_(other.table_), id_(Remapped(other.id_)) {}
    Ref& operator=(const Ref& other) {
        table_ = other.table_;
        id_ = other.id_;
        return *this;
    }

    T* get() const {
        if (!table_ || id_.index == 0) return nullptr;
        detail::Slot& slot = (*table_)[id_.index];
        return slot.generation == id_.generation ? static_cast<T*>(slot.object) : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        T* p = get();
        assert(p && "dereferenced an empty Ref");
        return p;
    }
    T& operator*() const { return *operator->(); }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    void Reset() { *this = Ref(); }

  private:
    template <class U>
    friend class Ref;
    static detail::SlotId Remapped(detail::SlotId id) {
        if (detail::CloneMap* map = detail::ActiveCloneMap()) {
            auto it = map->find(id);
            if (it != map->end()) return it->second;
        }
        return id;
    }
    std::shared_ptr<detail::SlotTable> table_;
    detail::SlotId id_;
};

// Ref<Base> -> Ref<Derived> when the target is a Derived; empty otherwise.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& ref) {
    return Ref<T>(dynamic_cast<T*>(ref.get()));
}

}  // namespace vindrel

namespace vindrel::detail {
// A number naming one object for the engine's bookkeeping (timers, routines, tweens it owns).
inline uint64_t KeyOf(SlotId id) {
    return uint64_t(id.index) | uint64_t(id.generation) << 32;
}
}  // namespace vindrel::detail
