// The data folder of the desktop and headless stores; no platform service.
#include "backends/headless/data_dir.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace vindrel {

// Chooses the data folder from the environment and creates folders on request. A relative
// XDG_DATA_HOME is passed over in favour of HOME.
std::string DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return (std::filesystem::path(xdg) / "vindrel").string();
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return (std::filesystem::path(home) / ".local/share/vindrel").string();
    return "vindrel-data";
}

// The error_code overloads report failure without throwing. `error` may be null and is left alone
// on success; an empty ec at the end means the path is no folder.
bool EnsureDirectory(const std::string& path, std::string* error) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return true;
    std::filesystem::create_directories(path, ec);
    if (!ec && std::filesystem::is_directory(path, ec)) return true;
    if (error) *error = ec ? ec.message() : "exists and is not a folder";
    return false;
}

}  // namespace vindrel
