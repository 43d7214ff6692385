// DrawResult: the measurements of one stroke, published by the line drawer when it ends.
#pragma once
#include <string>

#include "engine/log.h"

namespace vindrel {

class DrawResult {
  public:
    int TotalCount = 0;    // points recorded
    int CorrectCount = 0;  // pointer events whose ray cast hit the "CorrectArea" layer
    float Distance = 0;    // path length in world units
    float RectWidth = 0;   // bounding box, world units
    float RectHeight = 0;

    // CorrectCount / TotalCount in float (not a number for 0 of 0).
    float CorrectRate() const { return float(CorrectCount) / float(TotalCount); }
    std::string ToString() const;
};

}  // namespace vindrel
