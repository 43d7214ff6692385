// TapticActiveManager: the light haptic tick, given only while vibration is switched on.
#pragma once
#include "game/foundation/singletons.h"

namespace vindrel {

class TapticActiveManager : public SceneSingleton<TapticActiveManager> {
  public:
    void Impact();
};

}  // namespace vindrel
