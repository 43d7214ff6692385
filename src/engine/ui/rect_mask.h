// RectMask: children of its object draw only inside its (possibly rotated) rect; masks
// nest as intersections. The object's own graphics are drawn unclipped by it, and hidden
// when showMaskGraphic is off.
#pragma once
#include "engine/component.h"

namespace vindrel {

class RectMask : public Component {
  public:
    bool showMaskGraphic = true;
};

}  // namespace vindrel
