// Outline: draws the Graphic(s) of its object a second time beneath them, in the effect
// colour, so labels and shapes stand out from busy pictures. Images and raw images get four
// copies shifted by ±effectDistance (local units); text is thickened by the larger of the two
// distances instead, which gives an even rim from the glyph atlas' distance field (so the
// rim of text is symmetric even when the distance is not). Several outlines stack.
#pragma once
#include "engine/component.h"
#include "engine/math.h"

namespace vindrel {

class Outline : public Component {
  public:
    Color effectColor() const { return effectColor_; }
    void SetEffectColor(Color c);
    Vec2 effectDistance() const { return effectDistance_; }
    void SetEffectDistance(Vec2 d);
    // The outline's alpha is multiplied by the element's own (fading the element fades it).
    bool useGraphicAlpha() const { return useGraphicAlpha_; }
    void SetUseGraphicAlpha(bool on);

  private:
    Color effectColor_{0, 0, 0, 0.5f};
    Vec2 effectDistance_{1, -1};
    bool useGraphicAlpha_ = true;
};

}  // namespace vindrel
