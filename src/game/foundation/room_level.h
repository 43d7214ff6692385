// RoomLevel: the number of room items bought, saved as an int under "RoomLevel".
#pragma once
#include <limits>

#include "game/foundation/saved_value.h"

namespace vindrel {

class RoomLevel {
  public:
    static constexpr const char* KEY = "RoomLevel";
    static constexpr int defaultValue = 0;
    // A damaged store never gives a negative count; the next item's number must fit an int.
    static constexpr int minValue = 0;
    static constexpr int maxValue = std::numeric_limits<int>::max() - 1;
    static constexpr SavedInt<RoomLevel> Value{};
};

}  // namespace vindrel
