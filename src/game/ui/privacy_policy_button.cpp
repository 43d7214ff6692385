/*
 * Records the showing in Start and hides the button if an earlier start had recorded one.
 */
#include "game/ui/privacy_policy_button.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "game/foundation/wbn_utils.h"
#include "game/sdk/wbn_sdk_manager.h"

namespace vindrel {

void PrivacyPolicyButton::Start() {
    if (!isShowOneTime) return;
    // Read before the write below; the other way round, the button would hide on its first start.
    const int shownBefore = WBNUtils::GetPrefsIntByKey(hasShowTheBtnKey, 0);
    WBNUtils::SavePrefsIntByKeyValue(hasShowTheBtnKey, 1);
    if (shownBefore != 0) gameObject().SetActive(false);
}

void PrivacyPolicyButton::ClickPrivacyPolicy() {
    Log("隐私链接按钮点击了");
    WBNSDKManager::Instance(world())->OpenPrivacyURL();
}

}  // namespace vindrel
