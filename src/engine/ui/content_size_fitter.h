// ContentSizeFitter: sizes its own object to the minimum or preferred size its layout
// components report (a layout group's, from its children), per axis, keeping its anchors and
// pivot, so a scrolled list grows with its items.
#pragma once
#include "engine/ui/layout.h"

namespace vindrel {

class ContentSizeFitter : public LayoutController {
  public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutAxis(int axis) override;
    bool selfController() const override { return true; }
};

}  // namespace vindrel
