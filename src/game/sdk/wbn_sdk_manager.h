// WBNSDKManager: the game's one entry to the publisher SDK (advertisements, analytics events,
// level start and end, configuration reads, review and legal pages). It forwards every call
// to its IWBNSDK and decides nothing itself. Reached through WBNSDKManager::Instance(world),
// which finds or creates it; it also makes sure the main-thread queue that carries the SDK's
// reports runs in that world.
#pragma once
#include <memory>

#include "game/foundation/singletons.h"
#include "game/sdk/iwbn_sdk.h"

namespace vindrel {

class WBNSDKManager final : public WBNSingleton<WBNSDKManager> {
  public:
    void OnInstanceCreate() override;

    void InitSDK(std::function<void()> _initCallback);
    void SetGameFocusListener(std::function<void(bool)> _gameFocusAction);
    void PlayInterstitialAd(std::string_view _adPos, std::function<void()> _callback, IVADType _IvType);
    void PlayRewardAd(std::string_view _adPos, std::function<void(bool)> _rewardCallback,
                      std::function<void()> _playFailedCallback);
    bool IsReadyRewardAd();
    bool IsReadyInterstitialAd();
    void LogEvent(std::string_view _eventSort);
    void LogEvent(std::string_view _eventSort, std::string_view _key, std::string_view _value);
    void LogEvent(std::string_view _eventSort, std::string_view _key01, std::string_view _value01,
                  std::string_view _key02, std::string_view _value02);
    void LogEvent(std::string_view _eventSort, const StringMap& _eventDic);
    void NotifyGameStart(int _level);
    void NotifyGameStart(std::string_view _level);
    void NotifyGameEnd(int _level, bool _win);
    void NotifyGameEnd(std::string_view _level, bool _win);
    void LogRewardAdBtnShow(std::string_view _pos);
    // Does nothing: tracking events are not sent from the game.
    void LogTrackingEvent(TrackingEventType _eventType);
    std::optional<std::string> GetConfigStr(std::string_view _key,
                                            const std::optional<std::string>& _default);
    int GetConfigInt(std::string_view _key, int _default);
    bool GetConfigBool(std::string_view _key, bool _default);
    void Review();
    void OpenPrivacyURL();
    void OpenUserTermURL();
    void OpenPolicyPop();
    void OpenMoreGame();

  private:
    // The implementation, created with the component (or on first use, when a build scope
    // holds back the creation hook).
    IWBNSDK& Sdk();

    std::unique_ptr<IWBNSDK> m_sdkInterface;
};

}  // namespace vindrel
