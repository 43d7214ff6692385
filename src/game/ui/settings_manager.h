// SettingsManager: shows the saved sound and vibration values on the settings panel's switches
// when the scene starts, and saves each change the player makes at once.
#pragma once
#include "engine/component.h"

namespace vindrel {

class SettingsPanel;

class SettingsManager : public Component {
  public:
    Ref<SettingsPanel> _settingsPanel;

  protected:
    void Start() override;
};

}  // namespace vindrel
