/*
 * Starts the publisher SDK's facade before the logic manager, and asks the SDK itself whether an
 * interstitial is ready.
 */
#include "game/ads/max_manager.h"

#include "game/ads/zorva_sdk_manager.h"
#include "game/meta/zorva_logic_manager.h"
#include "game/sdk/wbn_sdk_manager.h"

namespace vindrel {

void MaxManager::Initialize() {
    ZorvaSDKManager::Instance(world())->init();
    ZorvaLogicManager::Instance(world())->Init();
}

bool MaxManager::IsInterstitialReady() {
    return WBNSDKManager::Instance(world())->IsReadyInterstitialAd();
}

void MaxManager::_InitializeBannerAds() {
    (void)HasBanner();
}

}  // namespace vindrel
