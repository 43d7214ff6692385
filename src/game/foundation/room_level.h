// RoomLevel: the number of room items bought, saved as an int under "RoomLevel".
#pragma once
#include "game/foundation/saved_value.h"

namespace vindrel {

class RoomLevel {
  public:
    static constexpr const char* KEY = "RoomLevel";
    static constexpr int defaultValue = 0;
    static constexpr SavedInt<RoomLevel> Value{};
};

}  // namespace vindrel
