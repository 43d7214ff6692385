// Static-looking fields whose value lives in a World's context, so two Worlds share nothing:
//
//   static constexpr WorldValue<std::function<void()>, InitTag> mInitCallback{};
//   static constexpr WorldSlot<StageManager> Singleton{};
//
// The field holds nothing. Used bare it reads and writes the current World's value (world.h);
// `field.In(world)` is a given World's. With no current World a read gives an empty value and
// a write is dropped (after the assertion of World::CurrentFor). Main thread only. `Tag` tells
// apart fields of one value type; it may be incomplete.
#pragma once
#include "engine/ref.h"
#include "engine/world.h"

namespace vindrel {

template <class V, class Tag>
class WorldValue {
  public:
    constexpr WorldValue() = default;

    V& In(World& world) const { return world.context().Get<Box>().value; }
    // The current World's value; a fresh empty one without a current World.
    V& get() const {
        if (World* world = World::CurrentFor("a World field")) return In(*world);
        thread_local V none;
        none = V{};
        return none;
    }
    const WorldValue& operator=(V value) const {
        if (World* world = World::CurrentFor("a World field")) In(*world) = std::move(value);
        return *this;
    }
    explicit operator bool() const { return bool(get()); }

  private:
    struct Box {
        V value{};
    };
};

// A WorldValue holding a Ref<T>, read like a pointer.
template <class T, class Tag = T>
class WorldSlot {
  public:
    constexpr WorldSlot() = default;

    Ref<T>& In(World& world) const { return value_.In(world); }
    T* get() const { return value_.get().get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    const WorldSlot& operator=(Ref<T> ref) const {
        value_ = std::move(ref);
        return *this;
    }

  private:
    WorldValue<Ref<T>, WorldSlot> value_{};
};

}  // namespace vindrel
