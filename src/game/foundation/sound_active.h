// SoundActive: whether sound is on, saved as the int 1 or 0 under "SoundActive".
#pragma once
#include "game/foundation/saved_value.h"

namespace vindrel {

class SoundActive : public SavedBoolConversions {
  public:
    static constexpr const char* KEY = "SoundActive";
    static constexpr bool defaultValue = true;
    static constexpr SavedBool<SoundActive> Value{};
};

}  // namespace vindrel
