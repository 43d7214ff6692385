// WBNSDKNative: the SDK implementation the game uses. It writes a "[WBNSDKNative]" line for
// most calls, keeps the advertisement callbacks in WBNSDKCallback and hands each call to
// WBNNativeInterface::Instance(). It keeps no state of its own.
//
// When the platform side cannot be created (its Java object is missing), the call is logged
// as an error and dropped, and a read answers false, 0 or an absent string; the next call
// tries to create it again.
#pragma once
#include "game/sdk/iwbn_sdk.h"

namespace vindrel {

class WBNSDKNative final : public IWBNSDK {
  public:
    void InitSDK(std::function<void()> _initCallback) override;
    void SetGameFocusListener(std::function<void(bool)> _gameFocusAction) override;
    void PlayInterstitialAd(std::string_view _adPos, std::function<void()> _callback,
                            IVADType _IvType) override;
    void PlayRewardAd(std::string_view _adPos, std::function<void(bool)> _rewardCallback,
                      std::function<void()> _playFailedCallback) override;
    // The rewarded request with extra event values for the SDK.
    void PlayRewardAd(std::string_view _adPos, std::function<void(bool)> _rewardCallback,
                      std::function<void()> _playFailedCallback, const StringMap& _extraEvent);
    bool IsReadyRewardAd() override;
    bool IsReadyInterstitialAd() override;
    void LogEvent(std::string_view _eventSort) override;
    void LogEvent(std::string_view _eventSort, std::string_view _key, std::string_view _value) override;
    void LogEvent(std::string_view _eventSort, std::string_view _key01, std::string_view _value01,
                  std::string_view _key02, std::string_view _value02) override;
    void LogEvent(std::string_view _eventSort, const StringMap& _eventDic) override;
    void NotifyGameStart(int _level) override;
    void NotifyGameStart(std::string_view _level) override;
    void NotifyGameEnd(int _level, bool _win) override;
    void NotifyGameEnd(std::string_view _level, bool _win) override;
    void LogRewardAdBtnShow(std::string_view _pos) override;
    void LogTrackingEvent(TrackingEventType _eventType) override;
    std::optional<std::string> GetConfigStr(std::string_view _key,
                                            const std::optional<std::string>& _default) override;
    int GetConfigInt(std::string_view _key, int _default) override;
    bool GetConfigBool(std::string_view _key, bool _default) override;
    void Review() override;
    void OpenPrivacyURL() override;
    void OpenUserTermURL() override;
    void OpenPolicyPop() override;
    void OpenMoreGame() override;
};

}  // namespace vindrel
