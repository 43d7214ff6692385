// ClearedStageLevel: the highest level solved, saved as an int under "ClearedLevel".
#pragma once
#include <limits>

#include "game/foundation/saved_value.h"

namespace vindrel {

class ClearedStageLevel {
  public:
    static constexpr const char* KEY = "ClearedLevel";
    static constexpr int defaultValue = 0;
    // The level after the saved one must fit in an int too.
    static constexpr int minValue = 0;
    static constexpr int maxValue = std::numeric_limits<int>::max() - 1;
    static constexpr SavedInt<ClearedStageLevel> Value{};
};

}  // namespace vindrel
