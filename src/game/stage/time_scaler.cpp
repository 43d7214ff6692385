/*
 * Stops and restarts the game clock through one registered instance, whose count the static calls
 * share.
 */
#include "game/stage/time_scaler.h"

#include <algorithm>

#include "engine/world.h"

namespace vindrel {

void TimeScaler::Awake() {
    _Instance.In(world()) = Ref<TimeScaler>(this);
    // The count stays at 0 and timeScale becomes 1, ending a freeze left by an earlier instance.
    Resume();
}

void TimeScaler::Pause() {
    TimeScaler* self = _Instance.get();
    if (!self) return;
    if (self->_Count == 0) self->world().time().timeScale = 0;
    self->_Count += 1;
}

void TimeScaler::Resume() {
    TimeScaler* self = _Instance.get();
    if (!self) return;
    self->_Count = std::max(self->_Count - 1, 0);
    if (self->_Count == 0) self->world().time().timeScale = 1;
}

}  // namespace vindrel
