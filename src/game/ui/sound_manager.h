// SoundManager: starts the game scene's sound. When the scene starts it asks for every sound
// (they load over the next frames, off the first frame's path), starts the tune when the
// switch is on, and gives each button click its tap.
#pragma once
#include "engine/component.h"

namespace vindrel {

class SoundManager : public Component {
  protected:
    void Start() override;
};

}  // namespace vindrel
