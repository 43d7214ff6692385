// The scenes of the game, registered by name with a World.
#pragma once
#include <string>
#include <vector>

namespace vindrel {

class World;

// The scene a new run starts in.
extern const char* const FIRST_SCENE;
void RegisterScenes(World& world);
// The pictures a scene draws in its first frame (asset paths), to decode while the window
// is made; empty for a scene that names none.
std::vector<std::string> FirstFramePictures(const std::string& scene);

}  // namespace vindrel
