// Managers that keep their object across scene loads. Each has an object of its own (keeping
// a shared object would keep its neighbours as well) and is made only while none is in
// service, so a scene loaded again finds the first ones and makes no duplicate.
#pragma once
#include "engine/world.h"

namespace vindrel {

// The first active T, or a new one on an object of its own called `name`.
template <class T>
T& FindOrAdd(World& world, const char* name) {
    if (T* found = world.FindObjectOfType<T>()) return *found;
    return world.CreateObject(name).AddComponent<T>();
}

// The wallet and the configuration store, which every scene of the game uses.
void EnsureKeptManagers(World& world);

}  // namespace vindrel
