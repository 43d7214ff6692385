// The game from the command line, on the desktop (an SDL window) or headless (offscreen GL):
// the saved store of a data folder, the target's window, URL opener and clock handed to the
// app host, then the frame loop with its replay, screenshots and dumps.
#pragma once
#include "app/options.h"

namespace vindrel {

// Returns the process exit code.
int RunGame(const Options& options);

}  // namespace vindrel
