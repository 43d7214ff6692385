// TimeScaler: a pause counter for the game clock. Nested pauses need as many resumes; extra
// resumes are harmless; with no registered instance both do nothing.
#pragma once
#include "engine/component.h"
#include "engine/world_slot.h"

namespace vindrel {

class TimeScaler : public Component {
  public:
    static constexpr WorldSlot<TimeScaler> _Instance{};
    int _Count = 0;

    static void Pause();
    static void Resume();

  protected:
    void Awake() override;
};

}  // namespace vindrel
