/*
 * Turns each operation into a call by name on one Java object, jo, which the constructor obtains
 * once. Most operations go through SDKCall, whose specializations cover the result types bool, int
 * and optional string; the two that build a Java map use Guarded directly. Guarded stops
 * exceptions, so callers of an operation see a neutral result instead of an error. Construction is
 * not guarded, and its exceptions reach the caller. Init depends on its order: store the game's
 * callback, register the ad proxies, then start the SDK.
 */
#include "game/sdk/wbn_native_interface_android.h"

#include <exception>

#include <fmt/format.h>

#include "engine/log.h"
#include "engine/services.h"
#include "engine/world.h"
#include "game/sdk/analytics.h"
#include "game/sdk/android_callbacks.h"
#include "platform/java_runtime.h"

namespace vindrel {

namespace {

// Runs one Java call; an error is logged as the error itself and goes no further.
template <class F>
void Guarded(F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        LogError(e.what());
    } catch (...) {
        // Reached when the thrown object does not derive from std::exception, so there is no
        // what() text to log.
        LogError("WBNNativeInterfaceAndroid: unknown error in a Java call");
    }
}

// Turns a null service pointer into an exception before it is dereferenced. This runs while the
// constructor's arguments are evaluated, so without a runtime no object is built and the World's
// slot stays empty.
JavaBridge& InstalledBridge(World& world) {
    JavaRuntime* java = world.services().java;
    if (!java)
        throw JavaException(
            "java.lang.ClassNotFoundException",
            std::string(WBNNativeInterfaceAndroid::JAVA_CLASS) + " (no Java runtime installed)");
    return *java;
}

}  // namespace

WBNNativeInterfaceAndroid::WBNNativeInterfaceAndroid(World& world)
    : WBNNativeInterfaceAndroid(InstalledBridge(world), ReportRoute::Of(world)) {}

WBNNativeInterfaceAndroid::WBNNativeInterfaceAndroid(JavaBridge& bridge, ReportRoute reports)
    : reports_(std::move(reports)) {
    // The class handle is released when this scope ends, whether getInstance worked or not.
    JavaClass proxyClass = bridge.FindClass(JAVA_CLASS);
    // Not guarded: a throw here abandons the construction, so a finished object has always had a
    // getInstance call that returned.
    jo = proxyClass.CallStaticObject("getInstance");
}

void WBNNativeInterfaceAndroid::SDKCall(std::string_view _method, const JavaArgs& _param) {
    // Capturing by reference is fine because Guarded runs the lambda before it returns, while
    // _method and _param are still alive.
    Guarded([&] { jo.Call(_method, _param); });
}

template <>
bool WBNNativeInterfaceAndroid::SDKCall<bool>(std::string_view _method, const JavaArgs& _param) {
    // Keeps this value when CallBool throws, because the assignment never happens. A failed
    // readiness query therefore reads as not ready, and a failed GetConfigBool gives false even if
    // its default was true.
    bool result = false;
    Guarded([&] { result = jo.CallBool(_method, _param); });
    return result;
}

template <>
int WBNNativeInterfaceAndroid::SDKCall<int>(std::string_view _method, const JavaArgs& _param) {
    // The fallback is 0, not the caller's default: GetConfigInt with a default of 5 passes 5 to
    // Java as an argument, but returns 0 if the call throws.
    int result = 0;
    Guarded([&] { result = jo.CallInt(_method, _param); });
    return result;
}

template <>
std::optional<std::string> WBNNativeInterfaceAndroid::SDKCall<std::optional<std::string>>(
    std::string_view _method, const JavaArgs& _param) {
    // Absent after a throw, so a caller cannot tell a failed call from a Java null.
    std::optional<std::string> result;
    Guarded([&] { result = jo.CallString(_method, _param); });
    return result;
}

void WBNNativeInterfaceAndroid::Init(std::function<void()> _initCallback) {
    Log("init ----- 00");
    // Stored before the "init" call below, so a start report that arrives during that call finds
    // this callback and not an earlier one. The class name in front is required: a plain Init
    // would dispatch back to this override and recurse without end.
    WBNNativeInterface::Init(std::move(_initCallback));
    Log("init ----- 01");
    // Each registration is guarded separately, so if one throws, the error is logged and the
    // remaining steps still run. The proxies share the route in reports_. No video ad proxy is
    // made here; that one is registered only through setVideoAdCallback.
    SetBannerAdCallback(std::make_shared<AndroidBannerADWBNAdCallback>(reports_));
    Log("init ----- 01 ------- a");
    setInterstitalAdCallback(std::make_shared<AndroidInterADWBNAdCallback>(reports_));
    Log("init ----- 01 ------- b");
    SetRewardAdCallback(std::make_shared<AndroidRewardADWBNAdCallback>(reports_));
    Log("init ----- 01 ------- c");
    // Comes last so that the ad proxies have been offered to the Java side before the SDK starts.
    SDKCall("init", {JavaObject(std::make_shared<AndroidProxyCallback>(reports_))});
    Log("init ----- 02");
}

void WBNNativeInterfaceAndroid::showBannerAd(int _pos) {
    SDKCall("showBannerAd", {_pos});
}

void WBNNativeInterfaceAndroid::showInterstitialAd() {
    SDKCall("showInterstitialAd");
}

void WBNNativeInterfaceAndroid::showInterstitialAd(std::string_view _adPos, IVADType _IvType) {
    // The enum crosses the bridge as its integer value, so renumbering IVADType changes what the
    // Java side receives.
    SDKCall("showInterstitialAd", {_adPos, static_cast<int>(_IvType)});
}

void WBNNativeInterfaceAndroid::showRewardAd(std::string_view _adPos, int _itemCount) {
    SDKCall("showRewardAd", {_adPos, _itemCount});
}

void WBNNativeInterfaceAndroid::showRewardAd(std::string_view _adPos, int _itemCount,
                                             const StringMap& _extraEvent) {
    // Uses Guarded directly so that the map is built inside the lambda and an exception from
    // ToJavaHashMap is caught too. Arguments passed to SDKCall would be evaluated before its guard
    // begins.
    Guarded([&] { jo.Call("showRewardAd", {_adPos, _itemCount, Analytics::ToJavaHashMap(_extraEvent)}); });
}

void WBNNativeInterfaceAndroid::showVideoAd(std::string_view _adPos, int _itemCount) {
    SDKCall("showVideoAd", {_adPos, _itemCount});
}

bool WBNNativeInterfaceAndroid::isBannerAdReady() {
    return SDKCall<bool>("isBannerAdReady");
}

bool WBNNativeInterfaceAndroid::isInterstitialAdReady() {
    return SDKCall<bool>("isInterstitialAdReady");
}

bool WBNNativeInterfaceAndroid::isRewardAdReady() {
    return SDKCall<bool>("isRewardAdReady");
}

bool WBNNativeInterfaceAndroid::isVideoAdReady() {
    return SDKCall<bool>("isVideoAdReady");
}

void WBNNativeInterfaceAndroid::SetBannerAdCallback(std::shared_ptr<AndroidBannerADWBNAdCallback> callback) {
    SDKCall("setBannerAdCallback", {JavaObject(std::move(callback))});
}

void WBNNativeInterfaceAndroid::setInterstitalAdCallback(
    std::shared_ptr<AndroidInterADWBNAdCallback> callback) {
    // The method is found by this exact string, so changing its spelling here would ask for a
    // different Java method.
    SDKCall("setInterstitalAdCallback", {JavaObject(std::move(callback))});
}

void WBNNativeInterfaceAndroid::SetRewardAdCallback(std::shared_ptr<AndroidRewardADWBNAdCallback> callback) {
    SDKCall("setRewardAdCallback", {JavaObject(std::move(callback))});
}

void WBNNativeInterfaceAndroid::setVideoAdCallback(std::shared_ptr<AndroidInterADWBNAdCallback> callback) {
    SDKCall("setVideoAdCallback", {JavaObject(std::move(callback))});
}

void WBNNativeInterfaceAndroid::loadInterstitialAD() {
    SDKCall("loadInterstitialAD");
}

void WBNNativeInterfaceAndroid::loadRewardAD() {
    SDKCall("loadRewardAD");
}

void WBNNativeInterfaceAndroid::loadVideoAD() {
    SDKCall("loadVideoAD");
}

void WBNNativeInterfaceAndroid::onEvent(std::string_view _eventName) {
    SDKCall("onEvent", {_eventName});
}

void WBNNativeInterfaceAndroid::onEvent(std::string_view _eventName, std::string_view _key01,
                                        std::string_view _value01) {
    SDKCall("onEvent", {_eventName, _key01, _value01});
}

void WBNNativeInterfaceAndroid::onEvent(std::string_view _eventName, std::string_view _key01,
                                        std::string_view _value01, std::string_view _key02,
                                        std::string_view _value02) {
    SDKCall("onEvent", {_eventName, _key01, _value01, _key02, _value02});
}

void WBNNativeInterfaceAndroid::onEvent(std::string_view _eventName, const StringMap& _keyValues) {
    // The map is converted inside the guard, as in showRewardAd with extra event data.
    Guarded([&] { jo.Call("onEvent", {_eventName, Analytics::ToJavaHashMap(_keyValues)}); });
}

void WBNNativeInterfaceAndroid::LevelStart(std::string_view _levelId) {
    SDKCall("levelStart", {_levelId});
}

void WBNNativeInterfaceAndroid::LevelEnd(std::string_view _levelId, bool _isSucc) {
    SDKCall("levelEnd", {_levelId, _isSucc});
}

void WBNNativeInterfaceAndroid::LogTrackingEvent(TrackingEventType _eventType) {
    // Sent as an integer like IVADType. This Java name starts with a capital, unlike "levelStart"
    // and "levelEnd", and has to stay as written.
    SDKCall("LogTrackingEvent", {static_cast<int>(_eventType)});
}

int WBNNativeInterfaceAndroid::GetConfigInt(std::string_view _key, int _defaultValue) {
    Log(fmt::format("int _key : {} , _defaultValue : {}", _key, _defaultValue));
    return SDKCall<int>("getConfigInt", {_key, _defaultValue});
}

std::optional<std::string> WBNNativeInterfaceAndroid::GetConfigString(
    std::string_view _key, const std::optional<std::string>& _defaultValue) {
    // An absent default is logged as empty text, so the log does not separate the two cases; the
    // Java call still receives the optional itself.
    Log(fmt::format("string _key : {} , _defaultValue : {}", _key, _defaultValue.value_or("")));
    return SDKCall<std::optional<std::string>>("getConfigString", {_key, _defaultValue});
}

bool WBNNativeInterfaceAndroid::GetConfigBool(std::string_view _key, bool _defaultValue) {
    Log(fmt::format("bool _key : {} , _defaultValue : {}", _key, BoolText(_defaultValue)));
    return SDKCall<bool>("getConfigBool", {_key, _defaultValue});
}

void WBNNativeInterfaceAndroid::Review() {
    SDKCall("review");
}

void WBNNativeInterfaceAndroid::OpenPrivacyURL() {
    SDKCall("openPrivacy");
}

void WBNNativeInterfaceAndroid::OpenUserTermURL() {
    // The Java name differs from the C++ one here, as it does for "openPrivacyDialog" and
    // "moreGames", so a rename on the C++ side must leave these strings alone.
    SDKCall("openAgreement");
}

void WBNNativeInterfaceAndroid::OpenPolicyPop() {
    SDKCall("openPrivacyDialog");
}

void WBNNativeInterfaceAndroid::OpenMoreGame() {
    SDKCall("moreGames");
}

void WBNNativeInterfaceAndroid::shake(const std::vector<int>& _shakeTime) {
    SDKCall("shake", {_shakeTime});
}

void WBNNativeInterfaceAndroid::shake(int _repeatTimes, const std::vector<int>& _shakeTime) {
    // Uses the same Java name as the overload above; only the argument list, with the repeat count
    // first, tells the two apart.
    SDKCall("shake", {_repeatTimes, _shakeTime});
}

void WBNNativeInterfaceAndroid::cancelShake() {
    SDKCall("cancelShake");
}

// The SDK's dialog takes the title only.
void WBNNativeInterfaceAndroid::dialogTips(std::string_view _titleStr, std::string_view /*_contentStr*/) {
    SDKCall("dialogTips", {_titleStr});
}

void WBNNativeInterfaceAndroid::openUrlBrowser(std::string_view _url) {
    SDKCall("openUrlBrowser", {_url});
}

void WBNNativeInterfaceAndroid::openWebUrl(std::string_view _url) {
    SDKCall("openWebUrl", {_url});
}

// The SDK's toast takes no text.
void WBNNativeInterfaceAndroid::toast(std::string_view /*_content*/) {
    SDKCall("toast");
}

void WBNNativeInterfaceAndroid::pushMsg() {
    SDKCall("pushMsg");
}

}  // namespace vindrel
