// Shared drawing helpers of the effects: where world units land in the UI draw list.
#pragma once
#include "engine/math.h"
#include "engine/rect_transform.h"
#include "engine/ui/ui_painter.h"

namespace vindrel {

// World units to viewport pixels for the frame `painter` is building. `t` is the drawing
// component's transform; a degenerate one (scale 0) falls back to the canvas mapping.
Affine2D WorldToViewport(const UiPainter& painter, const RectTransform& t);

}  // namespace vindrel
