// FitScreen: keeps its object's rect over the whole window (World::visibleArea), centred on
// it, whatever the place and scale of its parents: full-bleed backgrounds and the backdrops
// of panels, which must cover a taller or wider window than the 1080x1920 design. With
// keepAspect the rect keeps the aspect it was given and covers the window, cropping what
// overflows, for a picture that must not stretch. It refits when the window changes.
#pragma once
#include "engine/component.h"
#include "engine/math.h"

namespace vindrel {

class FitScreen : public Component {
  public:
    bool keepAspect = false;

  protected:
    void Awake() override;
    void OnEnable() override { Fit(); }
    void LateUpdate() override { Fit(); }

  private:
    void Fit();
    Vec2 design_;  // the size given at creation, for its aspect
};

}  // namespace vindrel
