// IAdManager: the base of an advertisement manager for an ad-mediation service. It holds the
// common logic of loading, retrying and showing interstitials, rewarded videos and banners,
// and leaves the calls into the service to a subclass, which feeds the service's reports to
// the report handlers (on the main thread). The Android unit ids are used on every platform.
#pragma once
#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routine.h"
#include "game/ads/ad_units.h"
#include "game/foundation/singletons.h"

namespace vindrel {

// A service report listener: the sender (or unit id) and the report's arguments.
using AdListener = std::function<void(const std::any& sender, const std::any& args)>;

class IAdManager : public SceneSingleton<IAdManager> {
  public:
    // From a rewarded video's show request until it is dismissed, fails to display or rewards.
    bool IsShowingVideoAd() const { return _IsShowingVideoAd; }

    const std::string& InterstitialAdUnitId() const { return AndroidAdUnits().Interstitial(); }
    const std::vector<std::string>& RewardedAdUnitIds() const { return AndroidAdUnits().Rewards(); }
    const std::string& BannerAdUnitId() const { return AndroidAdUnits().Banner(); }
    bool HasInterstitial() const { return AndroidAdUnits().HasInterstitial(); }
    bool HasBanner() const { return AndroidAdUnits().HasBanner(); }
    bool HasRewared(int index) const { return AndroidAdUnits().HasRewared(index); }

    virtual const AdUnits& AndroidAdUnits() const = 0;
    virtual const AdUnits& IOSAdUnits() const = 0;
    virtual void Initialize() = 0;
    virtual bool IsInterstitialReady() = 0;
    virtual bool IsRewardedAdReady(int index) = 0;
    virtual void ShowRewardedAd(int index) = 0;
    virtual void ShowBannerAd() = 0;
    virtual void AddOnInterstitialLoadedEventListener(AdListener listener) = 0;
    virtual void AddOnInterstitialFailedEventListener(AdListener listener) = 0;
    virtual void AddOnInterstitialFailedToDisplayEventListener(AdListener listener) = 0;
    virtual void AddOnInterstitialDismissedEventListener(AdListener listener) = 0;
    virtual void AddOnRewardedAdLoadedEventListener(AdListener listener, int index) = 0;
    virtual void AddOnRewardedAdFailedEventListener(AdListener listener, int index) = 0;
    virtual void AddOnRewardedAdFailedToDisplayEventListener(AdListener listener, int index) = 0;
    virtual void AddOnRewardedAdDisplayedEventListener(AdListener listener, int index) = 0;
    virtual void AddOnRewardedAdClickedEventListener(AdListener listener, int index) = 0;
    virtual void AddOnRewardedAdDismissedEventListener(AdListener listener, int index) = 0;
    virtual void AddOnRewardedAdReceivedRewardEventListener(AdListener listener, int index) = 0;
    virtual void AddOnBannerAdLoadedEventListener(AdListener listener) = 0;
    virtual void AddOnBannerAdFailedToLoadEventListener(AdListener listener) = 0;
    virtual void AddOnBannerAdOpenedEventListener(AdListener listener) = 0;
    virtual void AddOnBannerAdClosedEventListener(AdListener listener) = 0;

    // Does nothing: interstitials of the game go through the publisher SDK.
    void ShowInterstitial(std::string_view _adPos, std::function<void()> actionIfAdNotInited,
                          std::function<void()> actionForDebug);
    // Shows rewarded video `index`, or runs `actionIfAdNotInited` when none is ready.
    void ShowReward(std::function<void()> actionIfAdNotInited, std::function<void()> actionForDebug,
                    int index);
    void InitializeInterstitialAds();
    void LoadInterstitial();
    void InitializeRewardedAds();
    void LoadRewardedAd();
    void ShowBanner();
    void InitializeBannerAds();
    // Waits `delay` seconds of game time, then loads the rewarded unit `adUnitId`.
    Routine LoadRewardedAdEnum(std::string adUnitId, float delay);

    // Report handlers; `sender` is the reporting object, `adUnitId` the unit's id.
    virtual void OnInterstitialLoadedEvent(const std::any& sender, const std::any& args);
    virtual void OnInterstitialFailedEvent(const std::any& sender, const std::any& args);
    virtual void OnInterstitialFailedToDisplayEvent(const std::any& sender, const std::any& args);
    virtual void OnInterstitialDismissedEvent(const std::any& sender, const std::any& args);
    virtual void OnRewardedAdLoadedEvent(const std::string& adUnitId, const std::any& args);
    virtual void OnRewardedAdFailedEvent(const std::string& adUnitId, const std::any& args);
    virtual void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const std::any& args);
    virtual void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const std::any& args);
    virtual void OnRewardedAdClickedEvent(const std::string& adUnitId, const std::any& args);
    virtual void OnRewardedAdDismissedEvent(const std::string& adUnitId, const std::any& args);
    virtual void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const std::any& args);
    virtual void OnBannerAdLoadedEvent(const std::any& sender, const std::any& args);
    virtual void OnBannerAdFailedToLoadEvent(const std::any& sender, const std::any& args);
    virtual void OnBannerAdOpenedEvent(const std::any& sender, const std::any& args);
    virtual void OnBannerAdClosedEvent(const std::any& sender, const std::any& args);

  protected:
    void Start() override;

    virtual void _ShowInterstitial() = 0;
    virtual void _InitializeInterstitialAds() = 0;
    virtual void _LoadInterstitial() = 0;
    virtual void _InitializeRewardedAds() = 0;
    virtual void _LoadRewardedAd(int index) = 0;
    virtual void _LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual void _InitializeBannerAds() = 0;

    bool _IsShowingVideoAd = false;
};

}  // namespace vindrel
