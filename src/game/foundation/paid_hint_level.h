// PaidHintLevel: the level whose hint the player paid for with a video, saved as an int under
// "PaidHintLevel" (0: none). That day shows its answer line again after a restart; any other
// day ignores it, so it needs no clearing.
#pragma once
#include <limits>

#include "game/foundation/saved_value.h"

namespace vindrel {

class PaidHintLevel {
  public:
    static constexpr const char* KEY = "PaidHintLevel";
    static constexpr int defaultValue = 0;
    static constexpr int minValue = 0;
    static constexpr int maxValue = std::numeric_limits<int>::max();
    static constexpr SavedInt<PaidHintLevel> Value{};
};

}  // namespace vindrel
