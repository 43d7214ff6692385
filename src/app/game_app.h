// Runs the game: sets up the saved store, the clock, the window (desktop or headless) and the
// World, loads the first scene and drives frames until the run ends.
#pragma once
#include "app/options.h"

namespace vindrel {

// Returns the process exit code.
int RunGame(const Options& options);

}  // namespace vindrel
