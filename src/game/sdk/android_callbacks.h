// The callback proxies through which the SDK's Android side reports back, each implementing
// one of its Java interfaces. Their methods run on the Java side's threads: they write their
// log line and, where a report concerns the game, queue the work on Loom, which runs the
// matching WBNSDKCallback slot on the main thread (read when it runs; an empty slot is skipped).
// A proxy is made on the main thread for one World and keeps that World's queue and report
// counts (ReportRoute); the Java side's threads never look for a World.
#pragma once
#include <memory>

#include "game/sdk/loom.h"
#include "platform/java_bridge.h"

namespace vindrel {

class SdkCallbackStats;
class World;

// What the proxies reach off the main thread: one World's queue and its report counts.
struct ReportRoute {
    std::shared_ptr<Loom::Pending> queue;
    std::shared_ptr<SdkCallbackStats> stats;
    // Main thread only.
    static ReportRoute Of(World& world);
};

constexpr const char* IWBN_PROXY_CALLBACK = "com.zorva.wbn.idal.IWBNProxyCallback";
constexpr const char* IWBN_AD_CALLBACK = "com.zorva.wbn.idal.IWBNAdCallback";
constexpr const char* IWBN_REWARD_AD_CALLBACK = "com.zorva.wbn.idal.IWBNRewardADCallback";

// Start and focus reports.
class AndroidProxyCallback final : public JavaProxy {
  public:
    explicit AndroidProxyCallback(const ReportRoute& route);
};

// Banner reports: log only.
class AndroidBannerADWBNAdCallback final : public JavaProxy {
  public:
    explicit AndroidBannerADWBNAdCallback(const ReportRoute& route);
};

// Interstitial reports: a close or a failed show runs the interstitial callback.
class AndroidInterADWBNAdCallback final : public JavaProxy {
  public:
    explicit AndroidInterADWBNAdCallback(const ReportRoute& route);
};

// Rewarded-video reports: the reward decision runs the reward callback, a failed show the
// show-failed callback.
class AndroidRewardADWBNAdCallback final : public JavaProxy {
  public:
    explicit AndroidRewardADWBNAdCallback(const ReportRoute& route);
};

}  // namespace vindrel
