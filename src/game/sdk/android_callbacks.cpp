/*
 * Connects Java callback methods to the game's callback slots. Each proxy constructor builds a
 * Report from a role name and the route, and registers handlers that hold their own copy of it.
 * When Java calls a method, the handler logs and counts the report at once; if the game must
 * react, it queues a task that later goes through RunSlot on the main thread. Both counts use the
 * same "role.method" name, so a report received but not run is still waiting or met an empty slot.
 */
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

// JNI signatures: no arguments, and an int followed by a String, both returning void. They fix the
// argument positions the handlers read, so the code is a.Int(0) and the message a.String(1).
constexpr const char* VOID = "()V";
constexpr const char* CODE_MSG = "(ILjava/lang/String;)V";

// Copies the slot before calling it: the callback may place a new one in the same slot. The
// slot is the current World's: the queue runs in its own World's frame.
template <class... Args>
void RunSlot(SdkCallbackStats& stats, const std::function<void(Args...)>& slot, const std::string& name,
             Args... args) {
    // Returns before counting, so Ran covers only reports that found a callback.
    if (!slot) return;
    std::function<void(Args...)> callback = slot;
    // Counted before the call, so a callback that throws still shows as run.
    stats.Ran(name);
    callback(args...);
}

// Writes a report's log line and counts it, on the reporting thread, and queues main-thread
// work on the route's queue.
struct Report {
    std::string role;
    // Holds shared pointers, so each copied Report keeps the queue and the counts alive for as
    // long as Java can call the proxy.
    ReportRoute route;
    void operator()(const char* method, const std::string& line) const {
        Log(line);
        route.stats->Received(role + "." + method);
    }
    std::string Name(const char* method) const { return role + "." + method; }
    void QueueInit(const char* method) const {
        // Captures the counts and the name by value, not this, so the task does not depend on the
        // proxy still existing when it runs.
        route.queue->QueueOnMainThread([stats = route.stats, name = Name(method)] {
            RunSlot(*stats, WBNSDKCallback::mInitCallback.get(), name);
        });
    }
    void QueueFocus(const char* method, bool focus) const {
        // The focus value travels with the task, so a pause followed by a resume reaches the game
        // as false and then true, even within one frame.
        route.queue->QueueOnMainThread([stats = route.stats, name = Name(method), focus] {
            RunSlot(*stats, WBNSDKCallback::mGameFocusCallback.get(), name, focus);
        });
    }
    void QueueInterstitialOver(const char* method) const {
        route.queue->QueueOnMainThread([stats = route.stats, name = Name(method)] {
            RunSlot(*stats, WBNSDKCallback::mInterAdCallback.get(), name);
        });
    }
};

}  // namespace

ReportRoute ReportRoute::Of(World& world) {
    // Takes only the pending lists and creates no Loom component; queued work waits until one is
    // in service.
    return {Loom::Queue(world), SdkCallbackStats::Share(world)};
}

AndroidProxyCallback::AndroidProxyCallback(const ReportRoute& route) : JavaProxy(IWBN_PROXY_CALLBACK) {
    const Report report{"proxy", route};
    // Success and failure run the same callback without an argument, so only the log and the
    // counts tell them apart. Capturing the method pointer is fine because string literals live
    // for the whole program.
    for (const char* method : {"onInitSuccess", "onInitFail"}) {
        Define(method, VOID, [report, method](const JavaArgs&) {
            report(method, method);
            report.QueueInit(method);
        });
    }
    for (const char* method : {"onPause", "pauseGame"}) {
        Define(method, VOID, [report, method](const JavaArgs&) {
            report(method, method);
            report.QueueFocus(method, false);
        });
    }
    for (const char* method : {"onResume", "resumeGame"}) {
        Define(method, VOID, [report, method](const JavaArgs&) {
            report(method, method);
            report.QueueFocus(method, true);
        });
    }
}

AndroidBannerADWBNAdCallback::AndroidBannerADWBNAdCallback(const ReportRoute& route)
    : JavaProxy(IWBN_AD_CALLBACK) {
    const Report report{"banner", route};
    for (const char* method : {"onClosed", "onClicked", "onSkip", "onLoaded", "onShow"})
        Define(method, VOID, [report, method](const JavaArgs&) { report(method, method); });
    for (const char* method : {"onLoadFail", "onShowFail"}) {
        Define(method, CODE_MSG, [report, method](const JavaArgs& a) {
            report(method, fmt::format("{}, code : {} , msg : {}", method, a.Int(0), a.String(1)));
        });
    }
}

AndroidInterADWBNAdCallback::AndroidInterADWBNAdCallback(const ReportRoute& route)
    : JavaProxy(IWBN_AD_CALLBACK) {
    const Report report{"interstitial", route};
    // Of the reports that are not failures, only the close continues the game; onSkip is just
    // logged, so a skipped ad still needs its close report.
    Define("onClosed", VOID, [report](const JavaArgs&) {
        report("onClosed", "onClosed");
        report.QueueInterstitialOver("onClosed");
    });
    for (const char* method : {"onClicked", "onSkip", "onLoaded", "onShow"})
        Define(method, VOID, [report, method](const JavaArgs&) { report(method, method); });
    // A failed load does not run the interstitial callback, since no ad was being shown.
    Define("onLoadFail", CODE_MSG, [report](const JavaArgs&) { report("onLoadFail", "onLoadFail"); });
    Define("onShowFail", CODE_MSG, [report](const JavaArgs& a) {
        report("onShowFail", "onShowFail");
        // The code only selects the log text; a value outside the two named cases takes the
        // default, and the callback is queued in every case.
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
        report.QueueInterstitialOver("onShowFail");
    });
}

AndroidRewardADWBNAdCallback::AndroidRewardADWBNAdCallback(const ReportRoute& route)
    : JavaProxy(IWBN_REWARD_AD_CALLBACK) {
    const Report report{"reward", route};
    // Closing the video is only logged here; the outcome reaches the game through onReward or
    // onShowFail.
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
        // Uses its own slot instead of passing false to the reward callback, so the game can tell
        // a failed show from a refused reward.
        report.route.queue->QueueOnMainThread([stats = report.route.stats, name = report.Name("onShowFail")] {
            RunSlot(*stats, WBNSDKCallback::mRewardShowFailedCallback.get(), name);
        });
    });
    Define("onReward", "(Ljava/lang/String;IZ)V", [report](const JavaArgs& a) {
        // Read now and copied into the task, because the arguments are only a reference belonging
        // to this Java call.
        const bool isReward = a.Bool(2);
        report("onReward", fmt::format("onReward, msg : {} , code : {} , isReward : {}", a.String(0),
                                       a.Int(1), BoolText(isReward)));
        report.route.queue->QueueOnMainThread(
            [stats = report.route.stats, name = report.Name("onReward"), isReward] {
                // Runs for false as well, so the callback must check the value before granting
                // anything.
                RunSlot(*stats, WBNSDKCallback::mRewardCallback.get(), name, isReward);
            });
    });
}

}  // namespace vindrel
