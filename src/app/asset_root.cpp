/*
 * Looks for the baked assets from the most explicit place to the least, and a support command
 * given no folder falls back on that same search; the web build has one fixed path and parses no
 * options.
 */
#include "app/asset_root.h"

#ifdef __EMSCRIPTEN__

namespace vindrel {

std::string FindAssetRoot() {
    return "/assets";  // the package the page preloads (and the pictures fetched into it)
}

}  // namespace vindrel

#else

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "engine/log.h"
#include "platform/read_file.h"

namespace vindrel {

namespace {

bool HoldsAssets(const std::string& path) {
    return FileReadable(path + "/stages/index.json");
}

}  // namespace

std::string FindAssetRoot() {
    // An empty variable counts as unset; a set one is returned without checking for the stage
    // index.
    if (const char* env = std::getenv("VINDREL_ASSETS"); env && *env) return env;
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
        // readlink writes no terminator; the byte held back from its size leaves room for this
        // one.
        exe[n] = '\0';
        std::string dir(exe);
        dir = dir.substr(0, dir.rfind('/'));
        for (const char* up : {"/../assets", "/assets", "/../share/vindrel/assets"})
            if (HoldsAssets(dir + up)) return dir + up;
    }
    LogWarning("assets: none beside the binary and VINDREL_ASSETS is not set; trying ./assets");
    return "assets";
}

bool ParseAssetRootOption(int argc, char** argv, const char* command, std::string& assetRoot) {
    assetRoot.clear();
    for (int i = 1; i < argc; ++i) {
        // A trailing --assets without a value gets the usage line; if repeated, the last one wins.
        if (std::string(argv[i]) == "--assets" && i + 1 < argc) {
            assetRoot = argv[++i];
        } else {
            std::fprintf(stderr, "usage: vindrel %s [--assets DIR]\n", command);
            return false;
        }
    }
    if (assetRoot.empty()) assetRoot = FindAssetRoot();
    return true;
}

}  // namespace vindrel

#endif
