// SettingsPanel: the panel with the sound and vibration switches, the follow link with its
// first-tap reward badge, and the privacy policy and user agreement links.
#pragma once
#include "engine/component.h"

namespace vindrel {

class GameObject;
class ToggleMobileUI;
class UrlLink;

class SettingsPanel : public Component {
  public:
    Ref<ToggleMobileUI> _soundToggle;
    Ref<ToggleMobileUI> _vibrationToggle;
    Ref<UrlLink> _instagramLink;                   // the follow link
    Ref<GameObject> _firstInstagramLinkTapReward;  // the badge promising the follow reward

    ToggleMobileUI* SoundToggle() const;
    ToggleMobileUI* VibrationToggle() const;
    UrlLink* InstagramLink() const;

    // Shows the panel and sends "click_setting", every time.
    void Show();
    void Hide();
    void OpenPrivacyURL();
    void OpenAgreementURL();
    // Shows the reward badge exactly when `isActive`.
    void SetInstagramRewardActive(bool isActive);
};

}  // namespace vindrel
