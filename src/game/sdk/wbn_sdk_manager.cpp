/*
 * Passes the game's requests to one IWBNSDK object, a WBNSDKNative. Requests reach it through
 * Sdk(), which first creates whatever is missing: the implementation and the World's Loom queue.
 * Callbacks are moved along, so the manager keeps none of them. LogTrackingEvent is the exception
 * and ends here.
 */
#include "game/sdk/wbn_sdk_manager.h"

#include "game/sdk/loom.h"
#include "game/sdk/wbn_sdk_native.h"

namespace vindrel {

void WBNSDKManager::OnInstanceCreate() {
    WBNSingleton<WBNSDKManager>::OnInstanceCreate();
    // If this hook runs after a first use, the assignment destroys the object Sdk() had made, so a
    // reference from Sdk() should not be kept between calls.
    m_sdkInterface = std::make_unique<WBNSDKNative>();
}

IWBNSDK& WBNSDKManager::Sdk() {
    // Covers a use before OnInstanceCreate has run; without it the return below would dereference
    // null.
    if (!m_sdkInterface) m_sdkInterface = std::make_unique<WBNSDKNative>();
    // The SDK's reports come back through the main-thread queue of this world.
    if (!Loom::Initialized(world())) Loom::Current(world());
    return *m_sdkInterface;
}

void WBNSDKManager::InitSDK(std::function<void()> _initCallback) {
    // Sdk() finishes before InitSDK is entered, so the queue is in place before the SDK can send
    // its start report.
    Sdk().InitSDK(std::move(_initCallback));
}
void WBNSDKManager::SetGameFocusListener(std::function<void(bool)> _gameFocusAction) {
    Sdk().SetGameFocusListener(std::move(_gameFocusAction));
}
void WBNSDKManager::PlayInterstitialAd(std::string_view _adPos, std::function<void()> _callback,
                                       IVADType _IvType) {
    Sdk().PlayInterstitialAd(_adPos, std::move(_callback), _IvType);
}
void WBNSDKManager::PlayRewardAd(std::string_view _adPos, std::function<void(bool)> _rewardCallback,
                                 std::function<void()> _playFailedCallback) {
    Sdk().PlayRewardAd(_adPos, std::move(_rewardCallback), std::move(_playFailedCallback));
}
bool WBNSDKManager::IsReadyRewardAd() {
    // Even a plain query goes through Sdk(), so it can create the implementation and the queue.
    return Sdk().IsReadyRewardAd();
}
bool WBNSDKManager::IsReadyInterstitialAd() {
    return Sdk().IsReadyInterstitialAd();
}
void WBNSDKManager::LogEvent(std::string_view _eventSort) {
    Sdk().LogEvent(_eventSort);
}
void WBNSDKManager::LogEvent(std::string_view _eventSort, std::string_view _key, std::string_view _value) {
    Sdk().LogEvent(_eventSort, _key, _value);
}
void WBNSDKManager::LogEvent(std::string_view _eventSort, std::string_view _key01, std::string_view _value01,
                             std::string_view _key02, std::string_view _value02) {
    Sdk().LogEvent(_eventSort, _key01, _value01, _key02, _value02);
}
void WBNSDKManager::LogEvent(std::string_view _eventSort, const StringMap& _eventDic) {
    Sdk().LogEvent(_eventSort, _eventDic);
}
void WBNSDKManager::NotifyGameStart(int _level) {
    // The number is passed on as an int; turning it into text, if needed, is left to the IWBNSDK
    // implementation.
    Sdk().NotifyGameStart(_level);
}
void WBNSDKManager::NotifyGameStart(std::string_view _level) {
    Sdk().NotifyGameStart(_level);
}
void WBNSDKManager::NotifyGameEnd(int _level, bool _win) {
    Sdk().NotifyGameEnd(_level, _win);
}
void WBNSDKManager::NotifyGameEnd(std::string_view _level, bool _win) {
    Sdk().NotifyGameEnd(_level, _win);
}
void WBNSDKManager::LogRewardAdBtnShow(std::string_view _pos) {
    Sdk().LogRewardAdBtnShow(_pos);
}
// Does not touch Sdk(), so a call here creates neither the implementation nor the queue.
void WBNSDKManager::LogTrackingEvent(TrackingEventType /*_eventType*/) {}
std::optional<std::string> WBNSDKManager::GetConfigStr(std::string_view _key,
                                                       const std::optional<std::string>& _default) {
    // The default travels as an optional, so absent and empty remain different values for the
    // implementation.
    return Sdk().GetConfigStr(_key, _default);
}
int WBNSDKManager::GetConfigInt(std::string_view _key, int _default) {
    return Sdk().GetConfigInt(_key, _default);
}
bool WBNSDKManager::GetConfigBool(std::string_view _key, bool _default) {
    return Sdk().GetConfigBool(_key, _default);
}
void WBNSDKManager::Review() {
    Sdk().Review();
}
void WBNSDKManager::OpenPrivacyURL() {
    Sdk().OpenPrivacyURL();
}
void WBNSDKManager::OpenUserTermURL() {
    Sdk().OpenUserTermURL();
}
void WBNSDKManager::OpenPolicyPop() {
    Sdk().OpenPolicyPop();
}
void WBNSDKManager::OpenMoreGame() {
    Sdk().OpenMoreGame();
}

}  // namespace vindrel
