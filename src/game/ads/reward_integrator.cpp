/*
 * Forwards reward requests from the scene to the ad facade, and has a second path that asks the
 * mediation manager and checks a flag once per frame.
 */
#include "game/ads/reward_integrator.h"

#include "engine/world.h"
#include "game/ads/iad_manager.h"
#include "game/ads/interface_adapter.h"
#include "game/ads/zorva_sdk_manager.h"
#include "game/foundation/singletons.h"

namespace vindrel {

void RewardIntegrator::Awake() {
    if (ClaimSingleton(Singleton, *this)) world().DontDestroyOnLoad(gameObject());
}

void RewardIntegrator::ShowReward(std::string_view _ivPos, std::function<void()> onReceivedReward) {
    ZorvaSDKManager::Instance(world())->PlayRewardAd(_ivPos, std::move(onReceivedReward));
}

Routine RewardIntegrator::_DoOnReceiveReward(std::function<void()> onReceivedReward) {
    _received = false;
    // An empty slot and an adapter without a manager both end as null here, and then no video is
    // requested.
    IAdManager* adManager = InterfaceAdapter::Singleton ? InterfaceAdapter::Singleton->AdManager() : nullptr;
    if (adManager) adManager->ShowReward(onReceivedReward, onReceivedReward, 0);
    while (!_received) co_await NextFrame();
    if (onReceivedReward) onReceivedReward();
    _received = true;
}

}  // namespace vindrel
