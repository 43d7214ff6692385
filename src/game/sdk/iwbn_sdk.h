// IWBNSDK: what the game asks of the publisher SDK. Callbacks are optional everywhere (an
// empty function is skipped) and run later, on the main thread, when the SDK reports.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/sdk/wbn_sdk_types.h"

namespace vindrel {

class IWBNSDK {
  public:
    virtual ~IWBNSDK() = default;

    virtual void InitSDK(std::function<void()> _initCallback) = 0;
    // true: the game has the focus again.
    virtual void SetGameFocusListener(std::function<void(bool)> _gameFocusAction) = 0;
    virtual void PlayInterstitialAd(std::string_view _adPos, std::function<void()> _callback,
                                    IVADType _IvType) = 0;
    // `_rewardCallback` gets the reward decision (true: granted).
    virtual void PlayRewardAd(std::string_view _adPos, std::function<void(bool)> _rewardCallback,
                              std::function<void()> _playFailedCallback) = 0;
    virtual bool IsReadyRewardAd() = 0;
    virtual bool IsReadyInterstitialAd() = 0;
    virtual void LogEvent(std::string_view _eventSort) = 0;
    virtual void LogEvent(std::string_view _eventSort, std::string_view _key, std::string_view _value) = 0;
    virtual void LogEvent(std::string_view _eventSort, std::string_view _key01, std::string_view _value01,
                          std::string_view _key02, std::string_view _value02) = 0;
    virtual void LogEvent(std::string_view _eventSort, const StringMap& _eventDic) = 0;
    virtual void NotifyGameStart(int _level) = 0;
    virtual void NotifyGameStart(std::string_view _level) = 0;
    virtual void NotifyGameEnd(int _level, bool _win) = 0;
    virtual void NotifyGameEnd(std::string_view _level, bool _win) = 0;
    // A rewarded-video button at `_pos` became visible.
    virtual void LogRewardAdBtnShow(std::string_view _pos) = 0;
    virtual void LogTrackingEvent(TrackingEventType _eventType) = 0;
    virtual std::optional<std::string> GetConfigStr(std::string_view _key,
                                                    const std::optional<std::string>& _default) = 0;
    virtual int GetConfigInt(std::string_view _key, int _default) = 0;
    virtual bool GetConfigBool(std::string_view _key, bool _default) = 0;
    virtual void Review() = 0;
    virtual void OpenPrivacyURL() = 0;
    virtual void OpenUserTermURL() = 0;
    virtual void OpenPolicyPop() = 0;
    virtual void OpenMoreGame() = 0;
};

}  // namespace vindrel
