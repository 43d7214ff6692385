/*
 * Builds the one-line text of a DrawResult, counts through std::to_string and measurements through
 * FloatText; CorrectRate is not included.
 */
#include "game/stage/draw_result.h"

namespace vindrel {

std::string DrawResult::ToString() const {
    return "DrawResult instance: { TotalCount: " + std::to_string(TotalCount) +
           ", CorrectCount: " + std::to_string(CorrectCount) + ", Distance: " + FloatText(Distance) +
           ", RectWidth: " + FloatText(RectWidth) + ", RectHeight: " + FloatText(RectHeight) + " }";
}

}  // namespace vindrel
