// PendingStageReward: the coins of a solved day not yet in the wallet, saved as an int under
// "PendingStageReward". A solved day owes its reward from the moment it is solved: the stage
// flow saves it with the cleared level in one commit, lowers it with every coin that lands, and
// pays what is left at the next start, so closing the game before 下一关 loses nothing.
#pragma once

#include "game/foundation/saved_value.h"

namespace vindrel {

class PendingStageReward {
  public:
    static constexpr const char* KEY = "PendingStageReward";
    static constexpr int defaultValue = 0;
    // A day pays 10; an edited store is held to a few days' worth.
    static constexpr int minValue = 0;
    static constexpr int maxValue = 1000;
    static constexpr SavedInt<PendingStageReward> Value{};
};

}  // namespace vindrel
