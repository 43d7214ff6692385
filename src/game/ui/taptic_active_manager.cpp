#include "game/ui/taptic_active_manager.h"

#include "engine/services.h"
#include "game/foundation/vibration_active.h"
#include "platform/haptics.h"

namespace vindrel {

void TapticActiveManager::Impact() {
    if (!VibrationActive::Value) return;
    if (Haptics* haptics = CurrentServices().haptics) haptics->LightImpact();
}

}  // namespace vindrel
