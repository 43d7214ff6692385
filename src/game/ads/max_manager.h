// MaxManager: the mediation ad manager of the game scene. It connects to no mediation service:
// its first activation starts the publisher SDK through the ad facade and loads the record of
// pens got, interstitial readiness is the publisher SDK's, no rewarded video of its own is
// ever ready, and every other service call does nothing. The game's advertisements all go
// through ZorvaSDKManager.
#pragma once
#include <string>

#include "game/ads/iad_manager.h"

namespace vindrel {

class MaxManager final : public IAdManager {
  public:
    AdUnits androidAdUnits;
    AdUnits iOSAdUnits;
    std::string SDK_KEY;  // the mediation service's key; not read here
    bool showMediationDebugger = false;

    const AdUnits& AndroidAdUnits() const override { return androidAdUnits; }
    const AdUnits& IOSAdUnits() const override { return iOSAdUnits; }
    void Initialize() override;
    bool IsInterstitialReady() override;
    bool IsRewardedAdReady(int) override { return false; }
    void ShowRewardedAd(int) override {}
    void ShowBannerAd() override {}
    void AddOnInterstitialLoadedEventListener(AdListener) override {}
    void AddOnInterstitialFailedEventListener(AdListener) override {}
    void AddOnInterstitialFailedToDisplayEventListener(AdListener) override {}
    void AddOnInterstitialDismissedEventListener(AdListener) override {}
    void AddOnRewardedAdLoadedEventListener(AdListener, int) override {}
    void AddOnRewardedAdFailedEventListener(AdListener, int) override {}
    void AddOnRewardedAdFailedToDisplayEventListener(AdListener, int) override {}
    void AddOnRewardedAdDisplayedEventListener(AdListener, int) override {}
    void AddOnRewardedAdClickedEventListener(AdListener, int) override {}
    void AddOnRewardedAdDismissedEventListener(AdListener, int) override {}
    void AddOnRewardedAdReceivedRewardEventListener(AdListener, int) override {}
    void AddOnBannerAdLoadedEventListener(AdListener) override {}
    void AddOnBannerAdFailedToLoadEventListener(AdListener) override {}
    void AddOnBannerAdOpenedEventListener(AdListener) override {}
    void AddOnBannerAdClosedEventListener(AdListener) override {}

  protected:
    void _ShowInterstitial() override {}
    void _InitializeInterstitialAds() override {}
    void _LoadInterstitial() override {}
    void _InitializeRewardedAds() override {}
    void _LoadRewardedAd(int) override {}
    void _LoadRewardedAd(const std::string&) override {}
    void _InitializeBannerAds() override;
};

}  // namespace vindrel
