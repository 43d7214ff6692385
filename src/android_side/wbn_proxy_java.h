// WBNProxyJava: the substitute SDK's one object, with every method of the game's Java contract.
//
// Contract kept in every mode: each interstitial request gets exactly one onClosed or
// onShowFail; each rewarded request exactly one onReward (granted or not) or onShowFail; each
// init one onInitSuccess; a displayed demo card takes the game's focus (onPause) and gives it
// back (onResume). Answers run on the executor, in order, never inside the caller's call.
//
// Interstitials are paced: none before the configured level (from the level starts received)
// and none sooner than the minimum interval after the last one shown; a paced request still
// gets its onClosed at once. A request while another card is up fails with 59; a request
// before init fails with 58. Rewarded videos are never paced.
//
// Threads: the game calls in on its main thread; answers and demo timers run on the executor;
// the UI calls the AdPresentation. The saved counters are written in the game's calls (the
// store is the game's and is only touched on its thread).
#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "android_side/ad_presentation.h"
#include "android_side/android_side.h"
#include "android_side/journal.h"
#include "android_side/side_log.h"

namespace vindrel {

struct AndroidSideStats {
    int initCalls = 0;
    int interstitialRequests = 0;
    int interstitialsShown = 0;
    int interstitialsPaced = 0;   // answered onClosed without showing
    int interstitialsFailed = 0;  // answered onShowFail
    int rewardedRequests = 0;
    int rewardedShown = 0;
    int rewardsGranted = 0;
    int rewardsRefused = 0;
    int rewardedFailed = 0;
};

class WBNProxyJava final : public JavaInstance,
                           public std::enable_shared_from_this<WBNProxyJava>,
                           private AdPresentation::Host {
  public:
    // Made only by RegisterAndroidSide, always owned by a shared_ptr.
    WBNProxyJava(std::shared_ptr<const JavaType> type, PrefStore& prefs, AndroidSideOptions options);
    ~WBNProxyJava() override;
    // Adds the Java methods of the contract to the class being built.
    static void DefineMethods(JavaClassBuilder& builder);

    // The Java methods, named after them.
    void Init(const JavaObject& callback);
    void ShowBannerAd(int position);
    void ShowInterstitialAd(const std::string& position, int interstitialKind);
    void ShowRewardAd(const std::string& position, int itemCount, const JavaObject& extraEvent);
    void ShowVideoAd(const std::string& position, int itemCount);
    bool IsInterstitialAdReady() const;
    bool IsRewardAdReady() const;
    void SetBannerAdCallback(const JavaObject& callback);
    void SetInterstitalAdCallback(const JavaObject& callback);
    void SetRewardAdCallback(const JavaObject& callback);
    void SetVideoAdCallback(const JavaObject& callback);
    void LoadInterstitialAD();
    void LoadRewardAD();
    void LoadVideoAD();
    void OnEvent(std::string name, std::vector<std::pair<std::string, std::string>> params);
    void LevelStart(const std::string& level);
    void LevelEnd(const std::string& level, bool success);
    void LogTrackingEvent(int eventType);
    int GetConfigInt(const std::string& key, int defaultValue) const;
    std::optional<std::string> GetConfigString(const std::string& key,
                                               std::optional<std::string> defaultValue) const;
    bool GetConfigBool(const std::string& key, bool defaultValue) const;
    // The pages; `what` names the page in the log.
    void OpenPage(std::string_view what, const std::string& url) const;
    void Shake(int repeatTimes, const std::vector<int>& durations) const;
    void Notice(std::string_view what, std::string_view text) const;

    // For the game's ad card, the state dump and tests.
    AdPresentation& Presentation() { return presentation_; }
    const EventJournal& Journal() const { return journal_; }
    AndroidSideStats Stats() const;
    // Callbacks delivered, by "<role>.<method>", e.g. "interstitial.onClosed", "proxy.onPause".
    std::map<std::string, int> CallbackCounts() const;
    const AdsMode& Mode() const { return options_.mode; }
    const AndroidSideSettings& Settings() const { return settings_; }
    // {"mode", "stats", "callbacks", "journal"}.
    nlohmann::ordered_json ToJson() const;

  private:
    struct Report {
        JavaObject target;
        std::string role;
        std::string method;
        JavaArgs args;
    };
    struct PendingAd {
        bool rewarded = false;
        std::string position;
        JavaObject callback;
        JavaObject proxy;
    };

    double Now() const override;
    void ScheduleTimeUp(int adId, double delaySeconds) override;
    void Finished(int adId, AdOutcome outcome) override;

    // Queues the reports as one task, delivered in order.
    void Send(std::vector<Report> reports);
    void Deliver(const Report& report);
    void ShowFail(const JavaObject& callback, const std::string& role, int code, std::string_view reason);
    bool Ready() const;  // under mutex_
    void CountShown(const char* key);

    PrefStore& prefs_;
    const AndroidSideOptions options_;
    const SideLog log_;
    const AndroidSideSettings settings_;
    EventJournal journal_;
    AdPresentation presentation_;
    TaskExecutor* executor_;

    mutable std::mutex mutex_;
    bool initialized_ = false;
    int currentLevel_ = 0;
    std::optional<double> lastInterstitialAt_;
    JavaObject proxyCallback_;
    JavaObject bannerCallback_;
    JavaObject interCallback_;
    JavaObject rewardCallback_;
    JavaObject videoCallback_;
    std::map<int, PendingAd> pending_;
    AndroidSideStats stats_;
    std::map<std::string, int> callbackCounts_;

    // Last, so its worker stops before anything it could touch is gone.
    std::unique_ptr<TaskExecutor> ownExecutor_;
};

}  // namespace vindrel
