/*
 * Limits an int to a range and logs when that changed it: 12 within 0 to 10 is logged and returns
 * 10.
 */
#include "game/foundation/saved_value.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/log.h"

namespace vindrel {

int ClampSavedInt(const char* key, int value, int min, int max, const char* outcome) {
    // std::clamp requires min to be no greater than max.
    const int clamped = std::clamp(value, min, max);
    if (clamped != value)
        LogWarning(fmt::format("{}: {} is outside {} to {}; {} {}", key, value, min, max, outcome, clamped));
    return clamped;
}

}  // namespace vindrel
