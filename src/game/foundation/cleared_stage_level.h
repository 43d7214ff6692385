// ClearedStageLevel: the highest level solved, saved as an int under "ClearedLevel".
#pragma once
#include "game/foundation/saved_value.h"

namespace vindrel {

class ClearedStageLevel {
  public:
    static constexpr const char* KEY = "ClearedLevel";
    static constexpr int defaultValue = 0;
    static constexpr SavedInt<ClearedStageLevel> Value{};
};

}  // namespace vindrel
