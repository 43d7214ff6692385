/*
 * Hands its game object to the world to outlive scene loads.
 */
#include "game/ui/dont_destroy_script.h"

#include "engine/world.h"

namespace vindrel {

void DontDestroyScript::Start() {
    world().DontDestroyOnLoad(gameObject());
}

}  // namespace vindrel
