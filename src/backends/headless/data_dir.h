// No platform service: the data folder of the desktop and headless targets' store.
//
// Where the desktop and headless targets keep their saved data: $XDG_DATA_HOME/vindrel, or
// ~/.local/share/vindrel when that is unset (or not absolute, as the XDG rules say).
#pragma once
#include <string>

namespace vindrel {

// The default data folder; does not create it. Without a home folder: "vindrel-data" in the working folder.
std::string DefaultDataDir();
// Creates the folder and its parents when missing. False (with the reason) when that fails
// or the path exists and is not a folder.
bool EnsureDirectory(const std::string& path, std::string* error);

}  // namespace vindrel
