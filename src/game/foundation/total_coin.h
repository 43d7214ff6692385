// TotalCoin: the coin count of the wallet, saved as an int under "TotalCoin".
#pragma once
#include "game/foundation/saved_value.h"

namespace vindrel {

class TotalCoin {
  public:
    static constexpr const char* KEY = "TotalCoin";
    static constexpr int defaultValue = 0;
    static constexpr SavedInt<TotalCoin> Value{};
};

}  // namespace vindrel
