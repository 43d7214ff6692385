// ZorvaSDKManager: the ad facade the game calls. It starts the publisher SDK with the focus
// handler that pauses and resumes all audio, and passes interstitial and rewarded requests to
// WBNSDKManager. It makes no pacing decision: the SDK's Android side decides what is shown.
// Reached through ZorvaSDKManager::Instance(world), which finds or creates it.
#pragma once
#include <functional>
#include <string_view>

#include "game/foundation/singletons.h"

namespace vindrel {

class ZorvaSDKManager final : public ZorvaSceneSingleton<ZorvaSDKManager> {
  public:
    // Starts the SDK and registers the focus handler.
    void init();
    // init() has run in this World (what waits for the SDK, such as the online parameters).
    bool IsStarted() const { return started_; }
    // `callback` runs once when the interstitial is over or failed to show.
    void PlayInterstitialAd(std::string_view adPos, std::function<void()> callback);
    // `completed` runs only when the reward is granted.
    void PlayRewardAd(std::string_view adsKey, std::function<void()> completed);

    // The handler given to the SDK for focus changes: false pauses all audio, true resumes it.
    static const std::function<void(bool)>& FocusHandler();

  private:
    bool started_ = false;
};

}  // namespace vindrel
