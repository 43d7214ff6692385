// TapticActiveManager: the light haptic tick, given only while vibration is switched on. Its
// object is kept across scene loads.
#pragma once
#include "game/foundation/singletons.h"

namespace vindrel {

class TapticActiveManager : public SceneSingleton<TapticActiveManager> {
  public:
    // One light tick when vibration is on; nothing otherwise.
    void Impact();

  protected:
    void Start() override;
};

}  // namespace vindrel
