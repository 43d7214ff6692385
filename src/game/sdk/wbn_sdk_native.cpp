/*
 * Forwards the game's SDK calls to the platform side. Platform() is asked again on each forwarded
 * call and its pointer tested before use, so a failed creation costs that call only and nothing
 * here caches the pointer. Ad requests first put their callbacks into the shared WBNSDKCallback
 * slots, then ask for the show. Events, level marks and page openings are logged before they are
 * forwarded, while config reads are logged afterwards because the line carries the answer.
 */
#include "game/sdk/wbn_sdk_native.h"

#include <exception>

#include <fmt/format.h>

#include "engine/log.h"
#include "game/sdk/wbn_native_interface.h"
#include "game/sdk/wbn_sdk_callback.h"

namespace vindrel {

namespace {

constexpr const char* TAG = "[WBNSDKNative] ";

// The platform side, or null when it cannot be created now (logged).
WBNNativeInterface* Platform() {
    try {
        return &WBNNativeInterface::Instance();
    } catch (const std::exception& e) {
        LogError(e.what());
    } catch (...) {
        // Something thrown that is not a std::exception has no what() to print, hence the fixed
        // text.
        LogError("WBNNativeInterface: creation failed");
    }
    return nullptr;
}

}  // namespace

void WBNSDKNative::InitSDK(std::function<void()> _initCallback) {
    // Without a platform the callback is destroyed uncalled, so the caller gets no sign from here
    // that initialisation did not begin.
    if (auto* p = Platform()) p->Init(std::move(_initCallback));
}

void WBNSDKNative::SetGameFocusListener(std::function<void(bool)> _gameFocusAction) {
    if (auto* p = Platform()) p->SetGameFocusListener(std::move(_gameFocusAction));
}

void WBNSDKNative::PlayInterstitialAd(std::string_view _adPos, std::function<void()> _callback,
                                      IVADType _IvType) {
    // Stored before the request so that it is already in place if the platform answers during the
    // call. There is one slot: a second request replaces the callback of the first, even when no
    // platform is there to show anything.
    WBNSDKCallback::mInterAdCallback = std::move(_callback);
    if (auto* p = Platform()) p->showInterstitialAd(_adPos, _IvType);
}

void WBNSDKNative::PlayRewardAd(std::string_view _adPos, std::function<void(bool)> _rewardCallback,
                                std::function<void()> _playFailedCallback) {
    // Both outcomes are replaced together, so a new request never leaves the failure callback of
    // an earlier one paired with its own reward callback.
    WBNSDKCallback::mRewardCallback = std::move(_rewardCallback);
    WBNSDKCallback::mRewardShowFailedCallback = std::move(_playFailedCallback);
    if (auto* p = Platform()) p->showRewardAd(_adPos, -1);
}

void WBNSDKNative::PlayRewardAd(std::string_view _adPos, std::function<void(bool)> _rewardCallback,
                                std::function<void()> _playFailedCallback, const StringMap& _extraEvent) {
    WBNSDKCallback::mRewardCallback = std::move(_rewardCallback);
    WBNSDKCallback::mRewardShowFailedCallback = std::move(_playFailedCallback);
    if (auto* p = Platform()) p->showRewardAd(_adPos, -1, _extraEvent);
}

bool WBNSDKNative::IsReadyRewardAd() {
    auto* p = Platform();
    // The null test comes first and short-circuits, so a missing platform reads as "not ready".
    return p && p->isRewardAdReady();
}

bool WBNSDKNative::IsReadyInterstitialAd() {
    auto* p = Platform();
    return p && p->isInterstitialAdReady();
}

void WBNSDKNative::LogEvent(std::string_view _eventSort) {
    // Logged before the platform is fetched, so the line appears even for an event that is then
    // dropped.
    Log(fmt::format("{}logEvent : {}", TAG, _eventSort));
    if (auto* p = Platform()) p->onEvent(_eventSort);
}

void WBNSDKNative::LogEvent(std::string_view _eventSort, std::string_view _key, std::string_view _value) {
    Log(fmt::format("{}logEvent : {} , _key : {} , _value : {}", TAG, _eventSort, _key, _value));
    if (auto* p = Platform()) p->onEvent(_eventSort, _key, _value);
}

void WBNSDKNative::LogEvent(std::string_view _eventSort, std::string_view _key01, std::string_view _value01,
                            std::string_view _key02, std::string_view _value02) {
    Log(fmt::format("{}logEvent : {} , _key01 : {} , _value01 : {} , _key2 : {} , _value02 : {}", TAG,
                    _eventSort, _key01, _value01, _key02, _value02));
    if (auto* p = Platform()) p->onEvent(_eventSort, _key01, _value01, _key02, _value02);
}

void WBNSDKNative::LogEvent(std::string_view _eventSort, const StringMap& _eventDic) {
    // Only the number of entries is logged; the keys and values go to the platform alone.
    Log(fmt::format("{}logEvent : {} , _eventDic.count : {}", TAG, _eventSort, _eventDic.size()));
    if (auto* p = Platform()) p->onEvent(_eventSort, _eventDic);
}

void WBNSDKNative::NotifyGameStart(int _level) {
    // Level 7 becomes "7" and takes the text overload, which does the logging and forwarding. The
    // temporary string outlives that call, so the view into it stays valid.
    NotifyGameStart(std::to_string(_level));
}

void WBNSDKNative::NotifyGameStart(std::string_view _level) {
    Log(fmt::format("{}NotifyGameStart _level : {}", TAG, _level));
    if (auto* p = Platform()) p->LevelStart(_level);
}

void WBNSDKNative::NotifyGameEnd(int _level, bool _win) {
    NotifyGameEnd(std::to_string(_level), _win);
}

void WBNSDKNative::NotifyGameEnd(std::string_view _level, bool _win) {
    Log(fmt::format("{}NotifyGameEnd _level : {} , _win : {}", TAG, _level, BoolText(_win)));
    if (auto* p = Platform()) p->LevelEnd(_level, _win);
}

void WBNSDKNative::LogRewardAdBtnShow(std::string_view _pos) {
    Log(fmt::format("{}LogRewardAdBtnShow _pos : {}", TAG, _pos));
    // Goes straight to onEvent instead of through LogEvent, which would write a second log line
    // for the same event.
    if (auto* p = Platform())
        p->onEvent(WBNStringEvent::Event_Sort_WBNInner_ad_button_show,
                   WBNStringEvent::Event_Type_WBNInner_ad_position, _pos);
}

void WBNSDKNative::LogTrackingEvent(TrackingEventType _eventType) {
    // The name is for the log only; the platform receives the enumeration value itself.
    Log(fmt::format("{}LogTrackingEvent _eventType : {}", TAG, TrackingEventTypeName(_eventType)));
    if (auto* p = Platform()) p->LogTrackingEvent(_eventType);
}

std::optional<std::string> WBNSDKNative::GetConfigStr(std::string_view _key,
                                                      const std::optional<std::string>& _default) {
    std::optional<std::string> tempOnline;
    // _default is handed to the platform and not applied here, so without a platform the result is
    // absent whatever default was given.
    if (auto* p = Platform()) tempOnline = p->GetConfigString(_key, _default);
    // An absent string and an empty one look the same in this line; only the returned optional
    // tells them apart.
    Log(fmt::format("{}GetConfigStr tempOnline : {}", TAG, tempOnline.value_or("")));
    return tempOnline;
}

int WBNSDKNative::GetConfigInt(std::string_view _key, int _default) {
    // This 0 stands when there is no platform: a call with _default 5 then returns 0, not 5.
    int tempOnline = 0;
    if (auto* p = Platform()) tempOnline = p->GetConfigInt(_key, _default);
    Log(fmt::format("{}GetConfigInt tempOnline : {}", TAG, tempOnline));
    return tempOnline;
}

bool WBNSDKNative::GetConfigBool(std::string_view _key, bool _default) {
    // Likewise false without a platform, even when _default is true.
    bool tempOnline = false;
    if (auto* p = Platform()) tempOnline = p->GetConfigBool(_key, _default);
    Log(fmt::format("{}GetConfigBool tempOnline : {}", TAG, BoolText(tempOnline)));
    return tempOnline;
}

void WBNSDKNative::Review() {
    Log(fmt::format("{}Review", TAG));
    if (auto* p = Platform()) p->Review();
}

void WBNSDKNative::OpenPrivacyURL() {
    Log(fmt::format("{}OpenPrivacyURL", TAG));
    if (auto* p = Platform()) p->OpenPrivacyURL();
}

void WBNSDKNative::OpenUserTermURL() {
    Log(fmt::format("{}OpenUserTermURL", TAG));
    if (auto* p = Platform()) p->OpenUserTermURL();
}

void WBNSDKNative::OpenPolicyPop() {
    Log(fmt::format("{}OpenPolicyPop", TAG));
    if (auto* p = Platform()) p->OpenPolicyPop();
}

void WBNSDKNative::OpenMoreGame() {
    Log(fmt::format("{}OpenMoreGame", TAG));
    if (auto* p = Platform()) p->OpenMoreGame();
}

}  // namespace vindrel
