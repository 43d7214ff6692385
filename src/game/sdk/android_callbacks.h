// The callback proxies through which the SDK's Android side reports back, each implementing
// one of its Java interfaces. Their methods run on the Java side's threads: they write their
// log line and, where a report concerns the game, queue the work on Loom, which runs the
// matching WBNSDKCallback slot on the main thread (read when it runs; an empty slot is skipped).
#pragma once
#include "platform/java_bridge.h"

namespace vindrel {

constexpr const char* IWBN_PROXY_CALLBACK = "com.zorva.wbn.idal.IWBNProxyCallback";
constexpr const char* IWBN_AD_CALLBACK = "com.zorva.wbn.idal.IWBNAdCallback";
constexpr const char* IWBN_REWARD_AD_CALLBACK = "com.zorva.wbn.idal.IWBNRewardADCallback";

// Start and focus reports.
class AndroidProxyCallback final : public JavaProxy {
  public:
    AndroidProxyCallback();
};

// Banner reports: log only.
class AndroidBannerADWBNAdCallback final : public JavaProxy {
  public:
    AndroidBannerADWBNAdCallback();
};

// Interstitial reports: a close or a failed show runs the interstitial callback.
class AndroidInterADWBNAdCallback final : public JavaProxy {
  public:
    AndroidInterADWBNAdCallback();
};

// Rewarded-video reports: the reward decision runs the reward callback, a failed show the
// show-failed callback.
class AndroidRewardADWBNAdCallback final : public JavaProxy {
  public:
    AndroidRewardADWBNAdCallback();
};

}  // namespace vindrel
