// CoinRewardManager: pays the one-time reward for the first tap on the settings panel's follow
// link into the wallet, and shows the badge that promises it until it has been paid.
#pragma once
#include "engine/component.h"

namespace vindrel {

class SettingsPanel;

class CoinRewardManager : public Component {
  public:
    Ref<SettingsPanel> _settingsPanel;
    static constexpr int INSTA_RWD = 100;

  protected:
    void Start() override;

  private:
    void OnFollowLinkClicked();
};

}  // namespace vindrel
