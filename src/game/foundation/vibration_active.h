// VibrationActive: whether vibration (the haptic ticks) is on, saved as the int 1 or 0 under
// "VibrationActive".
#pragma once
#include "game/foundation/saved_value.h"

namespace vindrel {

class VibrationActive : public SavedBoolConversions {
  public:
    static constexpr const char* KEY = "VibrationActive";
    static constexpr bool defaultValue = true;
    static constexpr SavedBool<VibrationActive> Value{};
};

}  // namespace vindrel
