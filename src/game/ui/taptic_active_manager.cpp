/*
 * Passes a light impact to the platform's haptics when there are any.
 */
#include "game/ui/taptic_active_manager.h"

#include "engine/services.h"
#include "engine/world.h"
#include "game/foundation/vibration_active.h"
#include "platform/haptics.h"

namespace vindrel {

void TapticActiveManager::Start() {
    world().DontDestroyOnLoad(gameObject());
}

void TapticActiveManager::Impact() {
    // Read at each call, so a change of the switch holds from the next tick.
    if (!VibrationActive::Value) return;
    if (Haptics* haptics = world().services().haptics) haptics->LightImpact();
}

}  // namespace vindrel
