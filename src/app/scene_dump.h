// The scene dump of --dump-scene: every object's path, active flag, screen rectangle (window
// pixels, origin top-left) and, for a label, its text.
#pragma once
#include <nlohmann/json.hpp>

namespace vindrel {

class World;
nlohmann::json SceneDumpJson(World& world);

}  // namespace vindrel
