#include "game/sdk/android_callbacks.h"

#include <functional>
#include <string>

#include <fmt/format.h>

#include "engine/log.h"
#include "game/sdk/loom.h"
#include "game/sdk/sdk_callback_stats.h"
#include "game/sdk/wbn_sdk_callback.h"
#include "game/sdk/wbn_sdk_types.h"

namespace vindrel {

namespace {

constexpr const char* VOID = "()V";
constexpr const char* CODE_MSG = "(ILjava/lang/String;)V";

// Copies the slot before calling it: the callback may place a new one in the same slot.
template <class... Args>
void RunSlot(const std::function<void(Args...)>& slot, const std::string& name, Args... args) {
    if (!slot) return;
    std::function<void(Args...)> callback = slot;
    SdkCallbackStats::Ran(name);
    callback(args...);
}

void QueueInit(const std::string& name) {
    Loom::QueueOnMainThread([name] { RunSlot(WBNSDKCallback::mInitCallback, name); });
}

void QueueFocus(const std::string& name, bool focus) {
    Loom::QueueOnMainThread([name, focus] { RunSlot(WBNSDKCallback::mGameFocusCallback, name, focus); });
}

void QueueInterstitialOver(const std::string& name) {
    Loom::QueueOnMainThread([name] { RunSlot(WBNSDKCallback::mInterAdCallback, name); });
}

// Writes a report's log line and counts it, on the reporting thread.
struct Report {
    std::string role;
    void operator()(const char* method, const std::string& line) const {
        Log(line);
        SdkCallbackStats::Received(role + "." + method);
    }
    std::string Name(const char* method) const { return role + "." + method; }
};

}  // namespace

AndroidProxyCallback::AndroidProxyCallback() : JavaProxy(IWBN_PROXY_CALLBACK) {
    const Report report{"proxy"};
    for (const char* method : {"onInitSuccess", "onInitFail"}) {
        Define(method, VOID, [report, method](const JavaArgs&) {
            report(method, method);
            QueueInit(report.Name(method));
        });
    }
    for (const char* method : {"onPause", "pauseGame"}) {
        Define(method, VOID, [report, method](const JavaArgs&) {
            report(method, method);
            QueueFocus(report.Name(method), false);
        });
    }
    for (const char* method : {"onResume", "resumeGame"}) {
        Define(method, VOID, [report, method](const JavaArgs&) {
            report(method, method);
            QueueFocus(report.Name(method), true);
        });
    }
}

AndroidBannerADWBNAdCallback::AndroidBannerADWBNAdCallback() : JavaProxy(IWBN_AD_CALLBACK) {
    const Report report{"banner"};
    for (const char* method : {"onClosed", "onClicked", "onSkip", "onLoaded", "onShow"})
        Define(method, VOID, [report, method](const JavaArgs&) { report(method, method); });
    for (const char* method : {"onLoadFail", "onShowFail"}) {
        Define(method, CODE_MSG, [report, method](const JavaArgs& a) {
            report(method, fmt::format("{}, code : {} , msg : {}", method, a.Int(0), a.String(1)));
        });
    }
}

AndroidInterADWBNAdCallback::AndroidInterADWBNAdCallback() : JavaProxy(IWBN_AD_CALLBACK) {
    const Report report{"interstitial"};
    Define("onClosed", VOID, [report](const JavaArgs&) {
        report("onClosed", "onClosed");
        QueueInterstitialOver(report.Name("onClosed"));
    });
    for (const char* method : {"onClicked", "onSkip", "onLoaded", "onShow"})
        Define(method, VOID, [report, method](const JavaArgs&) { report(method, method); });
    Define("onLoadFail", CODE_MSG, [report](const JavaArgs&) { report("onLoadFail", "onLoadFail"); });
    Define("onShowFail", CODE_MSG, [report](const JavaArgs& a) {
        report("onShowFail", "onShowFail");
        switch (static_cast<AdShowFailCodeType>(a.Int(0))) {
            case AdShowFailCodeType::AdIsReadyCannotShow:
                Log("iv show failed - AdIsReadyCannotShow");
                break;
            case AdShowFailCodeType::AdIsNotReady:
                Log("iv show failed - AdIsNotReady");
                break;
            default:
                Log("iv show failed - AdShowFailReal");
                break;
        }
        // A failed show lets the game go on, exactly like a close.
        QueueInterstitialOver(report.Name("onShowFail"));
    });
}

AndroidRewardADWBNAdCallback::AndroidRewardADWBNAdCallback() : JavaProxy(IWBN_REWARD_AD_CALLBACK) {
    const Report report{"reward"};
    for (const char* method : {"onClosed", "onClicked", "onSkip", "onLoaded", "onShow"}) {
        Define(method, VOID, [report, method](const JavaArgs&) {
            report(method, fmt::format("AndroidRewardADWBNAdCallback {}", method));
        });
    }
    Define("onLoadFail", CODE_MSG, [report](const JavaArgs& a) {
        report("onLoadFail", fmt::format("AndroidRewardADWBNAdCallback onLoadFail, code : {} , msg : {}",
                                         a.Int(0), a.String(1)));
    });
    Define("onShowFail", CODE_MSG, [report](const JavaArgs& a) {
        report("onShowFail", fmt::format("AndroidRewardADWBNAdCallback onShowFail, code : {} , msg : {}",
                                         a.Int(0), a.String(1)));
        Loom::QueueOnMainThread(
            [name = report.Name("onShowFail")] { RunSlot(WBNSDKCallback::mRewardShowFailedCallback, name); });
    });
    Define("onReward", "(Ljava/lang/String;IZ)V", [report](const JavaArgs& a) {
        const bool isReward = a.Bool(2);
        report("onReward", fmt::format("onReward, msg : {} , code : {} , isReward : {}", a.String(0),
                                       a.Int(1), BoolText(isReward)));
        Loom::QueueOnMainThread([name = report.Name("onReward"), isReward] {
            RunSlot(WBNSDKCallback::mRewardCallback, name, isReward);
        });
    });
}

}  // namespace vindrel
