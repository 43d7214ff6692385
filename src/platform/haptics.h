// Haptics: the light tick the game gives when coins land and a stage is solved.
#pragma once

namespace vindrel {

class Haptics {
  public:
    virtual ~Haptics() = default;
    // One light impact; a platform without haptics does nothing.
    virtual void LightImpact() = 0;
};

}  // namespace vindrel
