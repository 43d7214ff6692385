/*
 * Runs the load, show and retry cycle of interstitials, rewarded videos and banners over service
 * calls that a subclass supplies. Initializing rewarded videos also starts their first loads, and
 * from then on the service's reports drive the cycle. A failed load is tried again after 3
 * seconds, while a dismissed or undisplayable ad is replaced at once or at the next frame.
 * ShowReward raises _IsShowingVideoAd, and the reports that end a video lower it.
 */
#include "game/ads/iad_manager.h"

#include "engine/log.h"
#include "engine/world.h"

namespace vindrel {

namespace {
constexpr float RELOAD_DELAY_SECONDS = 3.f;
}

void IAdManager::Start() {
    Initialize();
    world().DontDestroyOnLoad(gameObject());
    Log("Start IAdManager");
}

void IAdManager::ShowInterstitial(std::string_view /*_adPos*/, std::function<void()> /*actionIfAdNotInited*/,
                                  std::function<void()> /*actionForDebug*/) {}

void IAdManager::ShowReward(std::function<void()> actionIfAdNotInited,
                            std::function<void()> /*actionForDebug*/, int index) {
    if (!IsRewardedAdReady(index)) {
        if (actionIfAdNotInited) actionIfAdNotInited();
        return;
    }
    // Raised before the show call, so a report that arrives from inside ShowRewardedAd can still
    // lower it.
    _IsShowingVideoAd = true;
    ShowRewardedAd(index);
}

void IAdManager::InitializeInterstitialAds() {
    if (!HasInterstitial()) return;
    _InitializeInterstitialAds();
    if (HasInterstitial()) _LoadInterstitial();
}

void IAdManager::LoadInterstitial() {
    if (HasInterstitial()) _LoadInterstitial();
}

void IAdManager::InitializeRewardedAds() {
    if (AndroidAdUnits().Rewards().empty()) return;
    _InitializeRewardedAds();
    LoadRewardedAd();
}

void IAdManager::LoadRewardedAd() {
    // Goes by position, since a unit is asked for by index; an index for which HasRewared is false
    // is skipped and the rest still load.
    for (int index = 0; size_t(index) < AndroidAdUnits().Rewards().size(); ++index)
        if (HasRewared(index)) _LoadRewardedAd(index);
}

void IAdManager::ShowBanner() {
    Log("ShowBanner");
    if (!HasBanner()) return;
    ShowBannerAd();
    // The banner may not be loaded yet at the call above, so it is shown again when its load is
    // reported. The Ref is tested first because the listener can outlive the manager.
    AddOnBannerAdLoadedEventListener([self = Ref<IAdManager>(this)](const std::any&, const std::any&) {
        if (self) self->ShowBannerAd();
    });
}

void IAdManager::InitializeBannerAds() {
    if (!HasBanner()) return;
    _InitializeBannerAds();
    Log("InitializeBannerAds");
}

// The id is taken by value: the coroutine resumes after the report handler has returned, when a
// reference to the handler's argument could dangle.
Routine IAdManager::LoadRewardedAdEnum(std::string adUnitId, float delay) {
    // A zero wait still lets the frame end first, so the reload runs at the next frame.
    if (delay > 0)
        co_await Seconds(delay);
    else
        co_await NextFrame();
    _LoadRewardedAd(adUnitId);
}

void IAdManager::OnInterstitialLoadedEvent(const std::any&, const std::any&) {}

void IAdManager::OnInterstitialFailedEvent(const std::any&, const std::any&) {
    // The wait also keeps a load that fails at once from calling straight back into the next load.
    Invoke(&IAdManager::LoadInterstitial, RELOAD_DELAY_SECONDS);
}

void IAdManager::OnInterstitialFailedToDisplayEvent(const std::any&, const std::any&) {
    _IsShowingVideoAd = false;
    if (HasInterstitial()) _LoadInterstitial();
}

void IAdManager::OnInterstitialDismissedEvent(const std::any&, const std::any&) {
    _IsShowingVideoAd = false;
    if (HasInterstitial()) _LoadInterstitial();
}

void IAdManager::OnRewardedAdLoadedEvent(const std::string&, const std::any&) {}

void IAdManager::OnRewardedAdFailedEvent(const std::string& adUnitId, const std::any&) {
    // Reloads just the unit that failed; the other rewarded units keep what they have loaded.
    StartCoroutine(LoadRewardedAdEnum(adUnitId, RELOAD_DELAY_SECONDS));
}

void IAdManager::OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const std::any&) {
    _IsShowingVideoAd = false;
    StartCoroutine(LoadRewardedAdEnum(adUnitId, 0.f));
}

void IAdManager::OnRewardedAdDisplayedEvent(const std::string&, const std::any&) {}

void IAdManager::OnRewardedAdClickedEvent(const std::string&, const std::any&) {}

void IAdManager::OnRewardedAdDismissedEvent(const std::string& adUnitId, const std::any&) {
    _IsShowingVideoAd = false;
    StartCoroutine(LoadRewardedAdEnum(adUnitId, 0.f));
}

void IAdManager::OnRewardedAdReceivedRewardEvent(const std::string&, const std::any&) {
    // Starts no reload, which is left to the dismissal report. The flag can therefore be down
    // while the video is still on screen.
    _IsShowingVideoAd = false;
}

void IAdManager::OnBannerAdLoadedEvent(const std::any&, const std::any&) {}
void IAdManager::OnBannerAdFailedToLoadEvent(const std::any&, const std::any&) {}
void IAdManager::OnBannerAdOpenedEvent(const std::any&, const std::any&) {}
void IAdManager::OnBannerAdClosedEvent(const std::any&, const std::any&) {}

}  // namespace vindrel
