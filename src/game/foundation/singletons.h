// How managers find their one instance.
//
// SceneSingleton<T>: the first active T of the loaded scenes; a second T destroys its object.
// WBNSingleton<T> and ZorvaSingleton<T>: find the first active T, or create one on a hidden,
// kept object named after T, so they never come back empty. ZorvaSceneSingleton<T> hands out
// ZorvaSingleton<T>'s instance. ClaimSingleton serves the components that keep their own
// static `Singleton` field (a WorldSlot). Each World keeps its own instances in its context,
// so two Worlds share none; a Ref whose object has gone reads empty, so the next access finds
// or creates again.
// Subclasses that override Awake call the base's Awake first.
#pragma once
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/type_name.h"
#include "engine/world.h"
#include "engine/world_slot.h"

namespace vindrel {

template <class T>
class SceneSingleton : public Component {
  public:
    static T* Instance(World& world) {
        Ref<T>& instance = _instance.In(world);
        if (T* alive = instance.get()) return alive;
        instance = Ref<T>(world.FindObjectOfType<T>());
        if (!instance) LogWarning(ShortTypeName<T>() + "is nothing");
        return instance.get();
    }

  protected:
    void Awake() override {
        T* instance = Instance(world());
        if (instance == static_cast<T*>(this)) return;
        world().Destroy(gameObject());
        Log(ShortTypeName<T>() +
            "は既にシーン内の別のオブジェクトにアタッチされているため、破棄しました。アタッチされているオブジ"
            "ェクトは" +
            (instance ? instance->gameObject().name() : std::string()) + "です。");
    }

  private:
    static constexpr WorldSlot<T, SceneSingleton> _instance{};
};

namespace detail {
// Finds the first active T or makes one on a new kept object named after T.
template <class T>
T* FindOrCreate(Ref<T>& slot, World& world) {
    if (T* alive = slot.get()) return alive;
    slot = Ref<T>(world.FindObjectOfType<T>());
    if (!slot) {
        GameObject& holder = world.CreateObject(FullTypeName<T>());
        world.DontDestroyOnLoad(holder);
        slot = Ref<T>(&holder.AddComponent<T>());
    }
    return slot.get();
}
}  // namespace detail

template <class T>
class WBNSingleton : public Component {
  public:
    static T* Instance(World& world) { return detail::FindOrCreate(_instance.In(world), world); }
    virtual void OnInstanceCreate() {}

  protected:
    void Awake() override { OnInstanceCreate(); }

  private:
    static constexpr WorldSlot<T, WBNSingleton> _instance{};
};

template <class T>
class ZorvaSingleton {
  public:
    static T* GetInstance(World& world) { return detail::FindOrCreate(_instance.In(world), world); }

  private:
    static constexpr WorldSlot<T, ZorvaSingleton> _instance{};
};

template <class T>
class ZorvaSceneSingleton : public Component {
  public:
    static T* Instance(World& world) { return ZorvaSingleton<T>::GetInstance(world); }
    static T* GetInstance(World& world) { return ZorvaSingleton<T>::GetInstance(world); }
    void Dispose() {}
};

// The own-`Singleton` pattern: claims self's World's `slot` for `self`, or destroys self's
// object when a live instance holds it already. Returns whether self is now the singleton.
template <class T, class Tag>
bool ClaimSingleton(const WorldSlot<T, Tag>& field, T& self) {
    Ref<T>& slot = field.In(self.world());
    if (T* current = slot.get(); current && current != &self) {
        self.world().Destroy(self.gameObject());
        return false;
    }
    slot = Ref<T>(&self);
    return true;
}

}  // namespace vindrel
