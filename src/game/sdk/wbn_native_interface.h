// WBNNativeInterface: the platform side of the publisher SDK, one operation per call the game
// can make of it. Each World has its own Instance, created on first use: the Android
// implementation over the World's Java bridge, unless the app installed another one
// (WBNNativeInterfaceDefault for "no SDK"). It goes with the World. Main thread only.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/sdk/wbn_sdk_types.h"

namespace vindrel {

class AndroidBannerADWBNAdCallback;
class AndroidInterADWBNAdCallback;
class AndroidRewardADWBNAdCallback;
class World;

class WBNNativeInterface {
  public:
    virtual ~WBNNativeInterface() = default;

    // The World's implementation in service; creates the Android one when none exists. Its
    // creation error (a JavaException) reaches the caller and the next access tries again.
    static WBNNativeInterface& Instance(World& world);
    // The current World's (without one: a default implementation that does nothing).
    static WBNNativeInterface& Instance();
    // Installs `instance` in the World (null: the next access creates the Android one).
    static void SetInstance(World& world, std::unique_ptr<WBNNativeInterface> instance);
    static bool HasInstance(World& world);

    // Stores the start callback; the Android side's start report runs it.
    virtual void Init(std::function<void()> _initCallback);
    // Stores the focus callback; the Android side's focus reports run it.
    virtual void SetGameFocusListener(std::function<void(bool)> _gameFocusAction);

    virtual void showBannerAd(int _pos) = 0;
    virtual void showInterstitialAd() = 0;
    virtual void showInterstitialAd(std::string_view _adPos, IVADType _IvType) = 0;
    virtual void showRewardAd(std::string_view _adPos, int _itemCount) = 0;
    virtual void showRewardAd(std::string_view _adPos, int _itemCount, const StringMap& _extraEvent) = 0;
    virtual void showVideoAd(std::string_view _adPos, int _itemCount) = 0;
    virtual bool isBannerAdReady() = 0;
    virtual bool isInterstitialAdReady() = 0;
    virtual bool isRewardAdReady() = 0;
    virtual bool isVideoAdReady() = 0;
    virtual void SetBannerAdCallback(std::shared_ptr<AndroidBannerADWBNAdCallback> callback) = 0;
    virtual void setInterstitalAdCallback(std::shared_ptr<AndroidInterADWBNAdCallback> callback) = 0;
    virtual void SetRewardAdCallback(std::shared_ptr<AndroidRewardADWBNAdCallback> callback) = 0;
    virtual void setVideoAdCallback(std::shared_ptr<AndroidInterADWBNAdCallback> callback) = 0;
    virtual void loadInterstitialAD() = 0;
    virtual void loadRewardAD() = 0;
    virtual void loadVideoAD() = 0;
    virtual void onEvent(std::string_view _eventName) = 0;
    virtual void onEvent(std::string_view _eventName, std::string_view _key01, std::string_view _value01) = 0;
    virtual void onEvent(std::string_view _eventName, std::string_view _key01, std::string_view _value01,
                         std::string_view _key02, std::string_view _value02) = 0;
    virtual void onEvent(std::string_view _eventName, const StringMap& _keyValues) = 0;
    virtual void LevelStart(std::string_view _levelId) = 0;
    virtual void LevelEnd(std::string_view _levelId, bool _isSucc) = 0;
    virtual void LogTrackingEvent(TrackingEventType _eventType) = 0;
    virtual int GetConfigInt(std::string_view _key, int _defaultValue) = 0;
    // An absent string stands for Java's null.
    virtual std::optional<std::string> GetConfigString(std::string_view _key,
                                                       const std::optional<std::string>& _defaultValue) = 0;
    virtual bool GetConfigBool(std::string_view _key, bool _defaultValue) = 0;
    virtual void Review() = 0;
    virtual void OpenPrivacyURL() = 0;
    virtual void OpenUserTermURL() = 0;
    virtual void OpenPolicyPop() = 0;
    virtual void OpenMoreGame() = 0;
    virtual void shake(const std::vector<int>& _shakeTime) = 0;
    virtual void shake(int _repeatTimes, const std::vector<int>& _shakeTime) = 0;
    virtual void cancelShake() = 0;
    virtual void dialogTips(std::string_view _titleStr, std::string_view _contentStr) = 0;
    virtual void openUrlBrowser(std::string_view _url) = 0;
    virtual void openWebUrl(std::string_view _url) = 0;
    virtual void toast(std::string_view _content) = 0;
    virtual void pushMsg() = 0;

  private:
    struct Held;
};

}  // namespace vindrel
