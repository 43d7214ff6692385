#include "scenes/scenes.h"

#include "engine/world.h"

namespace vindrel {

const char* const FIRST_SCENE = "Empty";

void RegisterScenes(World& world) {
    // A scene with nothing in it: what runs until the game's own scenes are registered.
    world.RegisterScene("Empty", [](World& w) { w.CreateObject("Canvas"); });
}

}  // namespace vindrel
