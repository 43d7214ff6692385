/*
 * Sets an object's size on one axis per call from the sizes LayoutUtility reports for it, leaving
 * an unconstrained axis as it is.
 */
#include "engine/ui/content_size_fitter.h"

#include "engine/game_object.h"

namespace vindrel {

void ContentSizeFitter::SetLayoutAxis(int axis) {
    const FitMode fit = axis == 0 ? horizontalFit : verticalFit;
    if (fit == FitMode::Unconstrained) return;
    const LayoutSizes s = LayoutUtility::GetSizes(gameObject(), axis);
    LayoutUtility::SetSizeWithCurrentAnchors(transform(), axis,
                                             fit == FitMode::MinSize ? s.min : s.preferred);
}

}  // namespace vindrel
