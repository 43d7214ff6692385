/*
 * Passes the game's ad requests to the publisher SDK's manager, looked up in the current world at
 * each call. Reward results are filtered on the way back.
 */
#include "game/ads/zorva_sdk_manager.h"

#include "engine/log.h"
#include "game/ads/audio_adaper.h"
#include "game/sdk/wbn_sdk_manager.h"

namespace vindrel {

const std::function<void(bool)>& ZorvaSDKManager::FocusHandler() {
    // Captures nothing, so one static handler serves all worlds and stays valid after a manager is
    // destroyed.
    static const std::function<void(bool)> handler = [](bool isFocus) {
        if (isFocus)
            AudioAdaper::Reset();
        else
            AudioAdaper::Pause();
    };
    return handler;
}

void ZorvaSDKManager::init() {
    WBNSDKManager* sdk = WBNSDKManager::Instance(world());
    sdk->InitSDK(nullptr);
    sdk->SetGameFocusListener(FocusHandler());
    // Set last, so IsStarted() turns true after the SDK has been started and has its focus
    // listener.
    started_ = true;
}

void ZorvaSDKManager::PlayInterstitialAd(std::string_view adPos, std::function<void()> callback) {
    Log("PlayInterstitialAd");
    WBNSDKManager::Instance(world())->PlayInterstitialAd(adPos, std::move(callback), IVADType::IV1);
}

void ZorvaSDKManager::PlayRewardAd(std::string_view adsKey, std::function<void()> completed) {
    Log("PlayRewardAd -----");
    // The callback moves into the lambda because the result can come after this method returns. A
    // refused reward ends in a log line, so the caller gets no call for it.
    auto rewardCallback = [completed = std::move(completed)](bool isReward) {
        if (!isReward) {
            Log("RV 奖励失败");
            return;
        }
        Log("RV 得到奖励");
        if (completed) completed();
    };
    WBNSDKManager::Instance(world())->PlayRewardAd(adsKey, std::move(rewardCallback), nullptr);
}

}  // namespace vindrel
