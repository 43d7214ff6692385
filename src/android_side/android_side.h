// Our substitute for the publisher SDK's Android side: the "Java" class
// "com.zorva.wbn.WBNProxyJava" registered into the in-process Java runtime, so the game's
// native interface talks to it exactly as it would to the real SDK.
//
// It keeps the SDK's callback contract and answers on its executor (a worker thread of its own
// by default), never inside the game's call. See wbn_proxy_java.h for its behaviour.
#pragma once
#include <memory>
#include <string>

#include "android_side/ads_mode.h"
#include "android_side/settings.h"
#include "platform/java_runtime.h"
#include "platform/log_sink.h"
#include "platform/pref_store.h"
#include "platform/task_executor.h"
#include "platform/url_opener.h"

namespace vindrel {

constexpr const char* WBN_PROXY_JAVA_CLASS = "com.zorva.wbn.WBNProxyJava";
constexpr const char* WBN_PROXY_CALLBACK_INTERFACE = "com.zorva.wbn.idal.IWBNProxyCallback";
constexpr const char* WBN_AD_CALLBACK_INTERFACE = "com.zorva.wbn.idal.IWBNAdCallback";
constexpr const char* WBN_REWARD_CALLBACK_INTERFACE = "com.zorva.wbn.idal.IWBNRewardADCallback";

// Saved counters of shown ads, which the game reads (prefixed keys of the SDK side).
constexpr const char* VIDEO_SHOW_COUNT_KEY = "Zorva_Yomble_VideoShowCount";
constexpr const char* INTERSTITIAL_SHOW_COUNT_KEY = "Zorva_Yomble_IntersitialShowCount";

struct AndroidSideOptions {
    AdsMode mode;
    // JSON settings (see settings.h); empty: `defaults` alone.
    std::string settingsPath;
    AndroidSideSettings defaults;
    // Opens the privacy, agreement and other pages; null: the address is only logged.
    UrlOpener* urlOpener = nullptr;
    // Where the side's log lines go; null: stderr.
    LogSink* log = nullptr;
    // Runs the answers; null: a worker thread of the side's own. Must outlive the side.
    TaskExecutor* executor = nullptr;
    // Demo mode: how long an interstitial card stays up, and how long the rewarded video plays.
    double demoInterstitialSeconds = 2.0;
    double demoRewardSeconds = 3.0;
};

class WBNProxyJava;

// Registers "com.zorva.wbn.WBNProxyJava" (its static "getInstance" returns the one instance)
// and returns that instance for the game's ad card, the state dump and tests. The shown-ad
// counters are written to `prefs`, which must outlive the side. Returns null, with a log
// line, when the runtime already has the class.
std::shared_ptr<WBNProxyJava> RegisterAndroidSide(JavaRuntime& runtime, PrefStore& prefs,
                                                  AndroidSideOptions options = {});

}  // namespace vindrel
