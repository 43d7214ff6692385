#include "game/stage/draw_result.h"

#include <cmath>

#include <fmt/format.h>

namespace vindrel {

std::string FloatText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return fmt::format("{}", value);
}

std::string DrawResult::ToString() const {
    return "DrawResult instance: { TotalCount: " + std::to_string(TotalCount) +
           ", CorrectCount: " + std::to_string(CorrectCount) + ", Distance: " + FloatText(Distance) +
           ", RectWidth: " + FloatText(RectWidth) + ", RectHeight: " + FloatText(RectHeight) + " }";
}

}  // namespace vindrel
