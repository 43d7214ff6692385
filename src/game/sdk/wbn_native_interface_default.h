// WBNNativeInterfaceDefault: the platform side when there is no publisher SDK. Requests do
// nothing, readiness answers false, configuration reads return their defaults, and the stored
// callbacks never run (so a requested interstitial never reports its end).
#pragma once
#include "game/sdk/wbn_native_interface.h"

namespace vindrel {

// Init and SetGameFocusListener are not overridden, so the base versions still store their
// callbacks in WBNSDKCallback even though nothing here runs them. The class holds no state, which
// lets WBNNativeInterface::Instance() keep one per thread for use without a current World.
class WBNNativeInterfaceDefault final : public WBNNativeInterface {
  public:
    void showBannerAd(int) override {}
    void showInterstitialAd() override {}
    void showInterstitialAd(std::string_view, IVADType) override {}
    void showRewardAd(std::string_view, int) override {}
    void showRewardAd(std::string_view, int, const StringMap&) override {}
    void showVideoAd(std::string_view, int) override {}
    // With the four readiness queries false, a caller that waits for an ad to be ready before
    // showing it never gets as far as the request.
    bool isBannerAdReady() override { return false; }
    bool isInterstitialAdReady() override { return false; }
    bool isRewardAdReady() override { return false; }
    bool isVideoAdReady() override { return false; }
    // The pointer is released once the call is over, so this object does not keep a proxy alive.
    void SetBannerAdCallback(std::shared_ptr<AndroidBannerADWBNAdCallback>) override {}
    void setInterstitalAdCallback(std::shared_ptr<AndroidInterADWBNAdCallback>) override {}
    void SetRewardAdCallback(std::shared_ptr<AndroidRewardADWBNAdCallback>) override {}
    void setVideoAdCallback(std::shared_ptr<AndroidInterADWBNAdCallback>) override {}
    void loadInterstitialAD() override {}
    void loadRewardAD() override {}
    void loadVideoAD() override {}
    void onEvent(std::string_view) override {}
    // Each onEvent overload is pure in the base, so leaving one out would make this class abstract
    // and the object in WBNNativeInterface::Instance() would not compile.
    void onEvent(std::string_view, std::string_view, std::string_view) override {}
    void onEvent(std::string_view, std::string_view, std::string_view, std::string_view,
                 std::string_view) override {}
    void onEvent(std::string_view, const StringMap&) override {}
    void LevelStart(std::string_view) override {}
    void LevelEnd(std::string_view, bool) override {}
    void LogTrackingEvent(TrackingEventType) override {}
    // A default of 5 comes back as 5, whereas the Android implementation returns 0 when its call
    // throws.
    int GetConfigInt(std::string_view, int _defaultValue) override { return _defaultValue; }
    std::optional<std::string> GetConfigString(std::string_view,
                                               const std::optional<std::string>& _defaultValue) override {
        // Returns a copy; an absent default stays absent and does not become an empty string.
        return _defaultValue;
    }
    // A default of true gives true here, while a failed Android call gives false.
    bool GetConfigBool(std::string_view, bool _defaultValue) override { return _defaultValue; }
    void Review() override {}
    void OpenPrivacyURL() override {}
    void OpenUserTermURL() override {}
    void OpenPolicyPop() override {}
    void OpenMoreGame() override {}
    void shake(const std::vector<int>&) override {}
    void shake(int, const std::vector<int>&) override {}
    void cancelShake() override {}
    void dialogTips(std::string_view, std::string_view) override {}
    void openUrlBrowser(std::string_view) override {}
    void openWebUrl(std::string_view) override {}
    void toast(std::string_view) override {}
    void pushMsg() override {}
};

}  // namespace vindrel
