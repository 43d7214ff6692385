/*
 * Hands out its switches and follow link for other code to wire, and passes the privacy and
 * agreement links on to WBNSDKManager. The panel stores no setting itself. Showing and hiding act
 * on its whole game object.
 */
#include "game/ui/settings_panel.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "game/sdk/wbn_sdk_manager.h"
#include "game/ui/toggle_mobile_ui.h"
#include "game/ui/url_link.h"

namespace vindrel {

// Null when the reference is empty; SettingsManager tests for that before it uses either switch.
ToggleMobileUI* SettingsPanel::SoundToggle() const {
    return _soundToggle.get();
}
ToggleMobileUI* SettingsPanel::VibrationToggle() const {
    return _vibrationToggle.get();
}
UrlLink* SettingsPanel::InstagramLink() const {
    return _instagramLink.get();
}

void SettingsPanel::Show() {
    gameObject().SetActive(true);
    WBNSDKManager::Instance(world())->LogEvent("click_setting");
}

void SettingsPanel::Hide() {
    gameObject().SetActive(false);
}

void SettingsPanel::OpenPrivacyURL() {
    Log("open privacy url");
    WBNSDKManager::Instance(world())->OpenPrivacyURL();
}

void SettingsPanel::OpenAgreementURL() {
    Log("open agreement url");
    WBNSDKManager::Instance(world())->OpenUserTermURL();
}

void SettingsPanel::SetInstagramRewardActive(bool isActive) {
    if (GameObject* badge = _firstInstagramLinkTapReward.get()) badge->SetActive(isActive);
}

}  // namespace vindrel
