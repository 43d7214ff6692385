// The scene dump of --dump-scene: every object's path, active flag, screen rectangle (window
// pixels, origin top-left) and, for a label, its text.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace vindrel {

class World;
nlohmann::json SceneDumpJson(World& world);

// A dump (the scene's or the state's) as JSON text; bytes that are not UTF-8, as in a saved
// text edited by hand, come out as U+FFFD instead of aborting the run.
std::string DumpText(const nlohmann::json& dump, int indent = -1);

}  // namespace vindrel
