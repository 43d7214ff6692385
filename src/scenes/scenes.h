// The scenes of the game, registered by name with a World.
#pragma once

namespace vindrel {

class World;

// The scene a new run starts in.
extern const char* const FIRST_SCENE;
void RegisterScenes(World& world);

}  // namespace vindrel
