// Where the baked assets are, for every entry point: the game, the support commands and the
// web page. A folder counts when it holds the stage index (stages/index.json).
#pragma once
#include <string>

namespace vindrel {

// $VINDREL_ASSETS when set; else the first of ../assets, assets and ../share/vindrel/assets
// beside the binary (build tree, then install); else ./assets, with a warning. The web build's
// assets are its preloaded package, /assets.
std::string FindAssetRoot();

// The support commands' one option, `--assets DIR` (FindAssetRoot when absent). Anything else
// prints "usage: vindrel <command> [--assets DIR]" and returns false (the command exits 2).
bool ParseAssetRootOption(int argc, char** argv, const char* command, std::string& assetRoot);

}  // namespace vindrel
