// WBNNativeInterfaceAndroid: the platform side over the Java bridge. Every operation is one
// call by name on the SDK's Java object "com.zorva.wbn.WBNProxyJava"; Init also hands the Java
// side the four callback proxies. Every call is guarded: an error is logged as an error and
// swallowed, and a call with a result then yields false, 0 or an absent string.
#pragma once
#include "game/sdk/android_callbacks.h"
#include "game/sdk/wbn_native_interface.h"
#include "platform/java_bridge.h"

namespace vindrel {

class WBNNativeInterfaceAndroid final : public WBNNativeInterface {
  public:
    static constexpr const char* JAVA_CLASS = "com.zorva.wbn.WBNProxyJava";

    // Takes the SDK's object from "getInstance" on the Java runtime in the World's services;
    // throws JavaException when that fails (or no runtime is installed). The callback proxies
    // it makes report to that World.
    explicit WBNNativeInterfaceAndroid(World& world);
    WBNNativeInterfaceAndroid(JavaBridge& bridge, ReportRoute reports);

    void Init(std::function<void()> _initCallback) override;
    void showBannerAd(int _pos) override;
    void showInterstitialAd() override;
    void showInterstitialAd(std::string_view _adPos, IVADType _IvType) override;
    void showRewardAd(std::string_view _adPos, int _itemCount) override;
    void showRewardAd(std::string_view _adPos, int _itemCount, const StringMap& _extraEvent) override;
    void showVideoAd(std::string_view _adPos, int _itemCount) override;
    bool isBannerAdReady() override;
    bool isInterstitialAdReady() override;
    bool isRewardAdReady() override;
    bool isVideoAdReady() override;
    void SetBannerAdCallback(std::shared_ptr<AndroidBannerADWBNAdCallback> callback) override;
    void setInterstitalAdCallback(std::shared_ptr<AndroidInterADWBNAdCallback> callback) override;
    void SetRewardAdCallback(std::shared_ptr<AndroidRewardADWBNAdCallback> callback) override;
    void setVideoAdCallback(std::shared_ptr<AndroidInterADWBNAdCallback> callback) override;
    void loadInterstitialAD() override;
    void loadRewardAD() override;
    void loadVideoAD() override;
    void onEvent(std::string_view _eventName) override;
    void onEvent(std::string_view _eventName, std::string_view _key01, std::string_view _value01) override;
    void onEvent(std::string_view _eventName, std::string_view _key01, std::string_view _value01,
                 std::string_view _key02, std::string_view _value02) override;
    void onEvent(std::string_view _eventName, const StringMap& _keyValues) override;
    void LevelStart(std::string_view _levelId) override;
    void LevelEnd(std::string_view _levelId, bool _isSucc) override;
    void LogTrackingEvent(TrackingEventType _eventType) override;
    int GetConfigInt(std::string_view _key, int _defaultValue) override;
    std::optional<std::string> GetConfigString(std::string_view _key,
                                               const std::optional<std::string>& _defaultValue) override;
    bool GetConfigBool(std::string_view _key, bool _defaultValue) override;
    void Review() override;
    void OpenPrivacyURL() override;
    void OpenUserTermURL() override;
    void OpenPolicyPop() override;
    void OpenMoreGame() override;
    void shake(const std::vector<int>& _shakeTime) override;
    void shake(int _repeatTimes, const std::vector<int>& _shakeTime) override;
    void cancelShake() override;
    void dialogTips(std::string_view _titleStr, std::string_view _contentStr) override;
    void openUrlBrowser(std::string_view _url) override;
    void openWebUrl(std::string_view _url) override;
    void toast(std::string_view _content) override;
    void pushMsg() override;

    const JavaObject& Object() const { return jo; }

  private:
    // One guarded call without a result.
    void SDKCall(std::string_view _method, const JavaArgs& _param = {});
    // One guarded call with a result of type T: bool, int or std::optional<std::string>.
    template <class T>
    T SDKCall(std::string_view _method, const JavaArgs& _param = {});

    JavaObject jo;
    ReportRoute reports_;  // where the proxies made by Init report
};

}  // namespace vindrel
