// CountFromNotification: the number of launches from a local notification, saved as an int under
// "CountFromNotification".
#pragma once
#include "game/foundation/saved_value.h"

namespace vindrel {

class CountFromNotification {
  public:
    static constexpr const char* KEY = "CountFromNotification";
    static constexpr int defaultValue = 0;
    static constexpr SavedInt<CountFromNotification> Value{};
};

}  // namespace vindrel
