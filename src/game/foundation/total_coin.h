// TotalCoin: the coin count of the wallet, saved as an int under "TotalCoin". Coins are whole
// numbers from 0 to the int limit: sums stop at the limit instead of wrapping to a debt, and a
// saved value below 0 (a damaged or edited store) reads as 0.
#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/foundation/saved_value.h"

namespace vindrel {

class TotalCoin {
  public:
    static constexpr const char* KEY = "TotalCoin";
    static constexpr int defaultValue = 0;
    static constexpr int minValue = 0;
    static constexpr int maxValue = std::numeric_limits<int>::max();
    static constexpr SavedInt<TotalCoin> Value{};

    // balance + amount (amount may be negative), held within minValue … maxValue.
    static constexpr int Add(int balance, int amount) {
        return int(std::clamp<int64_t>(int64_t(balance) + amount, minValue, maxValue));
    }
};

}  // namespace vindrel
