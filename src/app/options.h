// The command line of the game binary (subcommands such as `prefs` are dispatched before this).
#pragma once
#include <string>

namespace vindrel {

struct Options {
    bool headless = false;
    int width = 540, height = 960;
    std::string dataDir;  // empty: $XDG_DATA_HOME/vindrel
    std::string logFile;
    std::string replayFile;
    std::string outDir;      // the replay's outputs go only here; empty: the replay's folder
    std::string screenshot;  // PNG of the last frame
    std::string dumpState;
    std::string dumpScene;
    std::string scene;  // empty: the game's first scene
    int frames = -1;    // -1: until quit (or the replay's end plus 2 s when headless)
    double fixedDt = 1.0 / 60.0;
    std::string ads;  // instant|demo|fail:CODE; empty: the target's default
    bool sdkNone = false;
    bool sdkThread = false;    // headless: the SDK side's own worker thread instead of the stepped executor
    int fromNotification = 0;  // > 0: started by a tap on the kept reminder with this id
    std::string remoteConfig;  // empty: the shipped assets/remote_config.json
    std::string network;       // online|offline: the network as the game sees it; empty: the platform's
    bool help = false;
};

// Fills `options` from argv; on a bad command line returns false with a message in `error`.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error);
const char* UsageText();

}  // namespace vindrel
