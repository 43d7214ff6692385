/*
 * Handles the taps on the gift panel. Both buttons end in OnCancelBtnClick, which hides the panel
 * and reports the skin for unlocking; the rewarded path first records the pen and has it worn.
 */
#include "game/meta/skin_get_panel.h"

#include "engine/log.h"
#include "game/ads/zorva_sdk_manager.h"
#include "game/meta/zorva_logic_manager.h"
#include "game/sdk/wbn_sdk_manager.h"
#include "game/ui/game_sound.h"

namespace vindrel {

void SkinGetPanel::SetSkinImage(const Sprite& sprite) {
    if (_skinImage) _skinImage->SetSprite(sprite);
}

void SkinGetPanel::OnEnable() {
    WBNSDKManager::Instance(world())->LogEvent("new_pen_reward");
    GameSound::Play(GameSound::GIFT);
}

void SkinGetPanel::Awake() {
    if (_getBtn) _getBtn->AddListener([this] { OnGetBtnClick(); }).AddTo(*this);
    if (_cancelBtn) _cancelBtn->AddListener([this] { OnCancelBtnClick(); }).AddTo(*this);
}

void SkinGetPanel::OnGetBtnClick() {
    Log("get btn click");
    ZorvaSDKManager::Instance(world())->PlayRewardAd("new_pen_reward", [self = Ref<SkinGetPanel>(this)] {
        if (self) self->OnGetBtnRealReward();
    });
}

void SkinGetPanel::OnGetBtnRealReward() {
    // _skinId is read when the reward arrives, not when the button was tapped, so it must not
    // change while the video plays.
    ZorvaLogicManager::Instance(world())->AddGotNewPen(_skinId);
    if (rewardSkinWear) rewardSkinWear(_skinId);
    OnCancelBtnClick();
}

void SkinGetPanel::OnCancelBtnClick() {
    Log("calcel btn click");
    gameObject().SetActive(false);
    if (skinUnlockData) skinUnlockData(_skinId);
}

}  // namespace vindrel
