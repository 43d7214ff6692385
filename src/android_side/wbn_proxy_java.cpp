/*
 * Answers the game's ad, analytics, configuration and page calls without a real ad network.
 * DefineMethods maps Java names and signatures onto the C++ methods, and RegisterAndroidSide
 * builds the single object that getInstance hands out. A show request picks its answer under
 * mutex_, releases the lock, and then queues callback reports through Send; Deliver makes the
 * calls later on the executor. Demo ads take a longer path: they wait in pending_ until the
 * presentation calls Finished, which sends the closing reports. Callbacks, the current level,
 * counters and pending ads share mutex_, while the options and settings stay constant after
 * construction.
 */
#include "android_side/wbn_proxy_java.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "android_side/thread_executor.h"

namespace vindrel {

namespace {

constexpr const char* ROLE_PROXY = "proxy";
constexpr const char* ROLE_BANNER = "banner";
constexpr const char* ROLE_INTERSTITIAL = "interstitial";
constexpr const char* ROLE_REWARD = "reward";
constexpr const char* ROLE_VIDEO = "video";

// Only plain web addresses leave the side: no other scheme, no control characters or spaces.
bool IsWebUrl(std::string_view url) {
    auto startsWith = [&](std::string_view prefix) {
        if (url.size() <= prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    if (!startsWith("http://") && !startsWith("https://")) return false;
    // The cast to unsigned matters: where char is signed, bytes from 0x80 up would be negative and
    // wrongly count as control characters. With it, UTF-8 bytes pass, while space, tab, line
    // breaks and 0x7f are refused.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    return true;
}

// Builds log text: the pairs {a,1} and {b,2} give "a=1, b=2", and an empty list gives an empty
// string. Nothing is escaped, so the result is for reading, not for parsing back.
std::string JoinParams(const std::vector<std::pair<std::string, std::string>>& params) {
    std::string text;
    for (const auto& [k, v] : params) text += (text.empty() ? "" : ", ") + k + "=" + v;
    return text;
}

}  // namespace

// Members are initialised in the order the class declares them, not the order written here.
// options_ has to come first because the later ones read it, and log_ has to precede settings_
// because loading the settings already logs.
WBNProxyJava::WBNProxyJava(std::shared_ptr<const JavaType> type, PrefStore& prefs, AndroidSideOptions options)
    : JavaInstance(std::move(type)),
      prefs_(prefs),
      options_(std::move(options)),
      log_(options_.log),
      settings_(LoadAndroidSideSettings(options_.settingsPath, options_.defaults, log_)),
      presentation_(*this, options_.demoInterstitialSeconds, options_.demoRewardSeconds),
      executor_(options_.executor) {
    // An executor passed in through the options stays the caller's and is held as a raw pointer,
    // so it must outlive this object. Without one, the object starts and owns a worker thread, and
    // executor_ points at that.
    if (!executor_) {
        ownExecutor_ = std::make_unique<ThreadExecutor>();
        executor_ = ownExecutor_.get();
    }
}

// ownExecutor_ is destroyed first, while the mutex, the maps and the presentation still exist. The
// last reference may be dropped by a task on the worker itself; ThreadExecutor allows being
// destroyed from there.
WBNProxyJava::~WBNProxyJava() = default;

// Each entry pairs a Java name and JNI signature with a lambda that unpacks the arguments.
// Overloads share a name and differ only in signature, so the argument indexes and types in a
// lambda must agree with the string beside it.
void WBNProxyJava::DefineMethods(JavaClassBuilder& b) {
    using S = WBNProxyJava;
    using A = const JavaArgs&;
    const std::string proxyType = std::string("L") + WBN_PROXY_CALLBACK_INTERFACE + ";";
    const std::string adType = std::string("L") + WBN_AD_CALLBACK_INTERFACE + ";";
    const std::string rewardType = std::string("L") + WBN_REWARD_CALLBACK_INTERFACE + ";";
    // JNI descriptors separate packages with slashes: a dotted "La.b.C;" becomes "La/b/C;". A name
    // that already uses slashes passes unchanged.
    auto slashed = [](std::string s) {
        for (char& c : s)
            if (c == '.') c = '/';
        return s;
    };
    const std::string str = "Ljava/lang/String;";
    const std::string map = "Ljava/util/HashMap;";

    b.Method<S>("init", "(" + slashed(proxyType) + ")V", [](S& s, A a) { s.Init(a.Object(0)); });
    b.Method<S>("showBannerAd", "(I)V", [](S& s, A a) { s.ShowBannerAd(a.Int(0)); });
    b.Method<S>("showInterstitialAd", "()V", [](S& s, A) { s.ShowInterstitialAd("", 0); });
    b.Method<S>("showInterstitialAd", "(" + str + "I)V",
                [](S& s, A a) { s.ShowInterstitialAd(a.String(0), a.Int(1)); });
    b.Method<S>("showRewardAd", "(" + str + "I)V",
                [](S& s, A a) { s.ShowRewardAd(a.String(0), a.Int(1), JavaObject()); });
    b.Method<S>("showRewardAd", "(" + str + "I" + map + ")V",
                [](S& s, A a) { s.ShowRewardAd(a.String(0), a.Int(1), a.Object(2)); });
    b.Method<S>("showVideoAd", "(" + str + "I)V", [](S& s, A a) { s.ShowVideoAd(a.String(0), a.Int(1)); });
    // Constantly false, in step with ShowBannerAd, which answers each request with onShowFail.
    // isVideoAdReady below pairs with ShowVideoAd in the same way.
    b.Method<S>("isBannerAdReady", "()Z", [](S&, A) { return false; });
    b.Method<S>("isInterstitialAdReady", "()Z", [](S& s, A) { return s.IsInterstitialAdReady(); });
    b.Method<S>("isRewardAdReady", "()Z", [](S& s, A) { return s.IsRewardAdReady(); });
    b.Method<S>("isVideoAdReady", "()Z", [](S&, A) { return false; });
    b.Method<S>("setBannerAdCallback", "(" + slashed(adType) + ")V",
                [](S& s, A a) { s.SetBannerAdCallback(a.Object(0)); });
    // The spelling is part of the Java method name that callers look up, so correcting it here
    // alone would break them.
    b.Method<S>("setInterstitalAdCallback", "(" + slashed(adType) + ")V",
                [](S& s, A a) { s.SetInterstitalAdCallback(a.Object(0)); });
    b.Method<S>("setRewardAdCallback", "(" + slashed(rewardType) + ")V",
                [](S& s, A a) { s.SetRewardAdCallback(a.Object(0)); });
    b.Method<S>("setVideoAdCallback", "(" + slashed(adType) + ")V",
                [](S& s, A a) { s.SetVideoAdCallback(a.Object(0)); });
    b.Method<S>("loadInterstitialAD", "()V", [](S& s, A) { s.LoadInterstitialAD(); });
    b.Method<S>("loadRewardAD", "()V", [](S& s, A) { s.LoadRewardAD(); });
    b.Method<S>("loadVideoAD", "()V", [](S& s, A) { s.LoadVideoAD(); });
    b.Method<S>("onEvent", "(" + str + ")V", [](S& s, A a) { s.OnEvent(a.String(0), {}); });
    b.Method<S>("onEvent", "(" + str + str + str + ")V", [](S& s, A a) {
        s.OnEvent(a.String(0), {{a.String(1), a.String(2)}});
    });
    b.Method<S>("onEvent", "(" + str + str + str + str + str + ")V", [](S& s, A a) {
        s.OnEvent(a.String(0), {{a.String(1), a.String(2)}, {a.String(3), a.String(4)}});
    });
    b.Method<S>("onEvent", "(" + str + map + ")V", [](S& s, A a) {
        // The local object keeps the map alive while the raw pointer m is in use. If the argument
        // is not a JavaHashMap, m is null and the event is still recorded, with no parameters.
        JavaObject values = a.Object(1);
        const auto* m = values.As<JavaHashMap>();
        s.OnEvent(a.String(0), m ? m->Entries() : std::vector<std::pair<std::string, std::string>>());
    });
    b.Method<S>("levelStart", "(" + str + ")V", [](S& s, A a) { s.LevelStart(a.String(0)); });
    b.Method<S>("levelEnd", "(" + str + "Z)V", [](S& s, A a) { s.LevelEnd(a.String(0), a.Bool(1)); });
    b.Method<S>("LogTrackingEvent", "(I)V", [](S& s, A a) { s.LogTrackingEvent(a.Int(0)); });
    b.Method<S>("getConfigInt", "(" + str + "I)I",
                [](S& s, A a) { return s.GetConfigInt(a.String(0), a.Int(1)); });
    // The default is read with OptString, so a missing string can travel through GetConfigString
    // as an empty optional instead of turning into "".
    b.Method<S>("getConfigString", "(" + str + str + ")" + str,
                [](S& s, A a) { return JavaValue(s.GetConfigString(a.String(0), a.OptString(1))); });
    b.Method<S>("getConfigBool", "(" + str + "Z)Z",
                [](S& s, A a) { return s.GetConfigBool(a.String(0), a.Bool(1)); });
    b.Method<S>("review", "()V", [](S& s, A) { s.OpenPage("review", s.Settings().reviewUrl); });
    b.Method<S>("openPrivacy", "()V", [](S& s, A) { s.OpenPage("openPrivacy", s.Settings().privacyUrl); });
    b.Method<S>("openAgreement", "()V",
                [](S& s, A) { s.OpenPage("openAgreement", s.Settings().agreementUrl); });
    // The privacy dialog has no screen of its own here: it shows the privacy page.
    b.Method<S>("openPrivacyDialog", "()V",
                [](S& s, A) { s.OpenPage("openPrivacyDialog", s.Settings().privacyUrl); });
    b.Method<S>("moreGames", "()V", [](S& s, A) { s.OpenPage("moreGames", s.Settings().moreGamesUrl); });
    b.Method<S>("shake", "([I)V", [](S& s, A a) { s.Shake(1, a.IntArray(0)); });
    b.Method<S>("shake", "(I[I)V", [](S& s, A a) { s.Shake(a.Int(0), a.IntArray(1)); });
    b.Method<S>("cancelShake", "()V", [](S& s, A) { s.Notice("cancelShake", ""); });
    b.Method<S>("dialogTips", "(" + str + ")V", [](S& s, A a) { s.Notice("dialogTips", a.String(0)); });
    b.Method<S>("openUrlBrowser", "(" + str + ")V",
                [](S& s, A a) { s.OpenPage("openUrlBrowser", a.String(0)); });
    b.Method<S>("openWebUrl", "(" + str + ")V", [](S& s, A a) { s.OpenPage("openWebUrl", a.String(0)); });
    b.Method<S>("toast", "()V", [](S& s, A) { s.Notice("toast", ""); });
    b.Method<S>("pushMsg", "()V", [](S& s, A) { s.Notice("pushMsg", ""); });
}

// ---- answers --------------------------------------------------------------------------------

double WBNProxyJava::Now() const {
    return executor_->Now();
}

void WBNProxyJava::Send(std::vector<Report> reports) {
    // The task holds a weak reference, so queued reports do not keep the object alive and are
    // dropped once it is gone. Locking it for the whole loop keeps the object alive until the last
    // report is delivered. Posting all reports as one task keeps another answer from slipping in
    // between them on a single worker.
    executor_->Post([weak = weak_from_this(), reports = std::move(reports)] {
        if (std::shared_ptr<WBNProxyJava> self = weak.lock()) {
            for (const Report& r : reports) self->Deliver(r);
        }
    });
}

void WBNProxyJava::Deliver(const Report& r) {
    // A callback the game has not set ends here, neither called nor counted, so senders such as
    // the load methods and ShowBannerAd need no null check of their own.
    if (!r.target) return;
    {
        // The lock covers just the counter and is released before the call into the game. A
        // callback may call straight back, for example to request the next ad from onClosed, and
        // that would deadlock on this non-recursive mutex. The count goes up before the call, so a
        // callback that throws is counted too.
        std::lock_guard lock(mutex_);
        ++callbackCounts_[r.role + "." + r.method];
    }
    try {
        r.target.Call(r.method, r.args);
    } catch (const std::exception& e) {
        // The game's proxy failed; the SDK goes on, as a Java SDK would after logging.
        log_.Error(fmt::format("callback {}.{} failed: {}", r.role, r.method, e.what()));
    }
}

void WBNProxyJava::ShowFail(const JavaObject& callback, const std::string& role, int code,
                            std::string_view reason) {
    // The failure code is sent twice: as a number for the game to test, and as its name in front
    // of the reason in the message.
    Send({{callback, role, "onShowFail", {code, fmt::format("{}: {}", AdShowFailName(code), reason)}}});
}

// Called by the presentation to get a timer. The id travels with the task, so TimeUp can tell
// which ad the timer was started for, and the weak reference makes a late timer harmless after the
// object is gone.
void WBNProxyJava::ScheduleTimeUp(int adId, double delaySeconds) {
    executor_->Post(
        [weak = weak_from_this(), adId] {
            if (std::shared_ptr<WBNProxyJava> self = weak.lock()) self->presentation_.TimeUp(adId);
        },
        delaySeconds);
}

// Ends a demo ad. Looking up and erasing the entry under one lock lets just the first call for an
// id send the answer; a second one, say from a timer and a user action close together, finds
// nothing and returns.
void WBNProxyJava::Finished(int adId, AdOutcome outcome) {
    PendingAd ad;
    {
        std::lock_guard lock(mutex_);
        auto it = pending_.find(adId);
        if (it == pending_.end()) return;
        // The entry carries the callbacks captured when the ad was requested, so replacing a
        // callback while the ad is up does not redirect its closing reports.
        ad = std::move(it->second);
        pending_.erase(it);
        if (ad.rewarded) ++(outcome == AdOutcome::Granted ? stats_.rewardsGranted : stats_.rewardsRefused);
    }
    if (ad.rewarded) {
        bool granted = outcome == AdOutcome::Granted;
        // The reward result goes first, then the game resumes, then the ad reports closed. A
        // refused reward still gets onReward, with "skipped" and false, so the game must look at
        // the flag and not just at the call.
        Send({{ad.callback, ROLE_REWARD, "onReward", {granted ? "watched" : "skipped", 0, granted}},
              {ad.proxy, ROLE_PROXY, "onResume", {}},
              {ad.callback, ROLE_REWARD, "onClosed", {}}});
    } else {
        // The outcome plays no part for an interstitial: however it ended, the game resumes and
        // then hears onClosed.
        Send({{ad.proxy, ROLE_PROXY, "onResume", {}}, {ad.callback, ROLE_INTERSTITIAL, "onClosed", {}}});
    }
}

// Reads, adds one and saves at once, so a first show stores 1. This is not guarded by mutex_; it
// relies on being called on the game's thread, as the show methods do, and must not be moved into
// an executor task.
void WBNProxyJava::CountShown(const char* key) {
    prefs_.SetInt(key, prefs_.GetInt(key, 0) + 1);
    prefs_.Save();
}

// ---- start and callbacks ---------------------------------------------------------------------

void WBNProxyJava::Init(const JavaObject& callback) {
    // Checked before any state changes, so a refused call leaves the counter, the flag and an
    // earlier callback as they were. A repeated valid init replaces the callback and is answered
    // again.
    if (!callback)
        throw JavaException("java.lang.IllegalArgumentException", "init needs an IWBNProxyCallback");
    {
        std::lock_guard lock(mutex_);
        ++stats_.initCalls;
        initialized_ = true;
        proxyCallback_ = callback;
    }
    log_.Info(fmt::format("init: ads {}", AdsModeText(options_.mode)));
    Send({{callback, ROLE_PROXY, "onInitSuccess", {}}});
}

void WBNProxyJava::SetBannerAdCallback(const JavaObject& callback) {
    std::lock_guard lock(mutex_);
    bannerCallback_ = callback;
}
void WBNProxyJava::SetInterstitalAdCallback(const JavaObject& callback) {
    std::lock_guard lock(mutex_);
    interCallback_ = callback;
}
void WBNProxyJava::SetRewardAdCallback(const JavaObject& callback) {
    std::lock_guard lock(mutex_);
    rewardCallback_ = callback;
}
void WBNProxyJava::SetVideoAdCallback(const JavaObject& callback) {
    std::lock_guard lock(mutex_);
    videoCallback_ = callback;
}

// The caller must hold mutex_. Forced failure with another code still counts as ready: the game
// sees true, asks for the ad and then gets that code. Pacing and an ad already on screen are not
// considered either, so true does not promise a show.
bool WBNProxyJava::Ready() const {
    return initialized_ &&
           !(options_.mode.kind == AdsModeKind::Fail && options_.mode.failCode == AD_IS_NOT_READY);
}

bool WBNProxyJava::IsInterstitialAdReady() const {
    std::lock_guard lock(mutex_);
    return Ready();
}

bool WBNProxyJava::IsRewardAdReady() const {
    std::lock_guard lock(mutex_);
    return Ready();
}

// ---- advertisements --------------------------------------------------------------------------

void WBNProxyJava::ShowBannerAd(int position) {
    // Copies the callback under the lock and uses it after release, the pattern the other show and
    // load methods follow too. A setter may then replace the member meanwhile without disturbing
    // this request.
    JavaObject callback;
    {
        std::lock_guard lock(mutex_);
        callback = bannerCallback_;
    }
    log_.Info(fmt::format("showBannerAd({}): banners are not served", position));
    ShowFail(callback, ROLE_BANNER, AD_IS_NOT_READY, "no banners are served");
}

void WBNProxyJava::ShowVideoAd(const std::string& position, int /*itemCount*/) {
    JavaObject callback;
    {
        std::lock_guard lock(mutex_);
        callback = videoCallback_;
    }
    log_.Info(fmt::format("showVideoAd('{}'): video ads are not served", position));
    ShowFail(callback, ROLE_VIDEO, AD_IS_NOT_READY, "no video ads are served");
}

void WBNProxyJava::ShowInterstitialAd(const std::string& position, int /*interstitialKind*/) {
    // The request is settled in two stages: under the lock one Answer is chosen and counted, then
    // the second switch logs, saves and sends without the lock. Decision and counters therefore
    // change together, and no file access or posting happens while other threads wait.
    enum class Answer { None, NotReady, Paced, Busy, Fail, Instant, Demo } answer = Answer::None;
    std::string reason;
    JavaObject callback;
    JavaObject proxy;
    int adId = 0;
    const double now = Now();
    {
        std::lock_guard lock(mutex_);
        ++stats_.interstitialRequests;
        callback = interCallback_;
        proxy = proxyCallback_;
        // The order of these tests decides the answer. Pacing comes before the ads mode, so a
        // request that is too early gets onClosed even when failures are forced. BeginInterstitial
        // is last because it starts an ad, which must not happen for a request already refused.
        if (!callback) {
            answer = Answer::None;
        } else if (!initialized_) {
            answer = Answer::NotReady;
        } else if (currentLevel_ < settings_.interstitialFirstLevel) {
            answer = Answer::Paced;
            reason =
                fmt::format("level {} is before level {}", currentLevel_, settings_.interstitialFirstLevel);
        } else if (lastInterstitialAt_ &&
                   now - *lastInterstitialAt_ < settings_.interstitialMinIntervalSeconds) {
            // The comparison is strict, so a request exactly at the interval is allowed. With a
            // last show at 100.0, a time of 120.5 and an interval of 30, the reason reads "20.5 s
            // since the last one, 30.0 s needed". Before the first show there is no stored time
            // and this test is skipped.
            answer = Answer::Paced;
            reason = fmt::format("{:.1f} s since the last one, {:.1f} s needed", now - *lastInterstitialAt_,
                                 settings_.interstitialMinIntervalSeconds);
        } else if (options_.mode.kind == AdsModeKind::Fail) {
            answer = Answer::Fail;
        } else if (options_.mode.kind == AdsModeKind::Instant) {
            answer = Answer::Instant;
        } else if ((adId = presentation_.BeginInterstitial(position)) != 0) {
            answer = Answer::Demo;
            // Stored under the same lock that covered BeginInterstitial, so a Finished call from
            // another thread waits until the entry exists. For the same reason the presentation
            // must not call Finished from inside Begin: it would lock mutex_ twice on one thread.
            pending_[adId] = {false, position, callback, proxy};
        } else {
            answer = Answer::Busy;
        }
        switch (answer) {
            case Answer::Paced:
                ++stats_.interstitialsPaced;
                break;
            case Answer::NotReady:
            case Answer::Busy:
            case Answer::Fail:
                ++stats_.interstitialsFailed;
                break;
            case Answer::Instant:
            case Answer::Demo:
                ++stats_.interstitialsShown;
                // The interval runs from the start of a show, not from its closing, and in both
                // display modes. Paced and failed requests leave the time alone, so asking
                // repeatedly does not push the next ad further away.
                lastInterstitialAt_ = now;
                break;
            case Answer::None:
                break;
        }
    }

    switch (answer) {
        // With no callback there is nobody to answer. The request stays in interstitialRequests
        // but in none of the result counters, so those can add up to less than the requests.
        case Answer::None:
            log_.Warning(fmt::format(
                "showInterstitialAd('{}'): no interstitial callback set; request dropped", position));
            return;
        case Answer::NotReady:
            ShowFail(callback, ROLE_INTERSTITIAL, AD_IS_NOT_READY, "init was not called");
            return;
        case Answer::Paced:
            log_.Info(fmt::format("showInterstitialAd('{}'): skipped, {}", position, reason));
            // onClosed without a preceding onShow lets the game carry on as after an ad, though
            // nothing was displayed.
            Send({{callback, ROLE_INTERSTITIAL, "onClosed", {}}});
            return;
        case Answer::Busy:
            ShowFail(callback, ROLE_INTERSTITIAL, AD_IS_READY_CANNOT_SHOW, "another ad is showing");
            return;
        case Answer::Fail:
            ShowFail(callback, ROLE_INTERSTITIAL, options_.mode.failCode, "forced by --ads");
            return;
        // An instant ad takes no screen, so onPause and onResume are left out, and it never enters
        // pending_: this one batch is the whole answer.
        case Answer::Instant:
            CountShown(INTERSTITIAL_SHOW_COUNT_KEY);
            Send(
                {{callback, ROLE_INTERSTITIAL, "onShow", {}}, {callback, ROLE_INTERSTITIAL, "onClosed", {}}});
            return;
        case Answer::Demo:
            CountShown(INTERSTITIAL_SHOW_COUNT_KEY);
            // Only the first half of the answer. onResume and onClosed follow from Finished once
            // the presentation ends the ad.
            Send({{proxy, ROLE_PROXY, "onPause", {}}, {callback, ROLE_INTERSTITIAL, "onShow", {}}});
            return;
    }
}

// Works like ShowInterstitialAd without the pacing tests: neither the level nor the time of the
// last ad matters, and lastInterstitialAt_ is left alone, so a rewarded ad does not delay the next
// interstitial.
void WBNProxyJava::ShowRewardAd(const std::string& position, int /*itemCount*/,
                                const JavaObject& extraEvent) {
    enum class Answer { None, NotReady, Busy, Fail, Instant, Demo } answer = Answer::None;
    JavaObject callback;
    JavaObject proxy;
    int adId = 0;
    {
        std::lock_guard lock(mutex_);
        ++stats_.rewardedRequests;
        callback = rewardCallback_;
        proxy = proxyCallback_;
        if (!callback) {
            answer = Answer::None;
        } else if (!initialized_) {
            answer = Answer::NotReady;
        } else if (options_.mode.kind == AdsModeKind::Fail) {
            answer = Answer::Fail;
        } else if (options_.mode.kind == AdsModeKind::Instant) {
            answer = Answer::Instant;
        } else if ((adId = presentation_.BeginRewarded(position)) != 0) {
            answer = Answer::Demo;
            pending_[adId] = {true, position, callback, proxy};
        } else {
            answer = Answer::Busy;
        }
        if (answer == Answer::Instant || answer == Answer::Demo) ++stats_.rewardedShown;
        // An instant reward is counted here because it bypasses pending_ and Finished. A demo
        // reward is counted as granted or refused in Finished, so adding Demo here would count it
        // twice.
        if (answer == Answer::Instant) ++stats_.rewardsGranted;
        if (answer == Answer::NotReady || answer == Answer::Busy || answer == Answer::Fail)
            ++stats_.rewardedFailed;
    }
    // The extra map is only written to the log and has no influence on the answer. It is logged
    // even when the request is then dropped or fails.
    if (const auto* extra = extraEvent.As<JavaHashMap>())
        log_.Info(fmt::format("showRewardAd('{}') extra: {}", position, JoinParams(extra->Entries())));

    switch (answer) {
        case Answer::None:
            log_.Warning(
                fmt::format("showRewardAd('{}'): no rewarded callback set; request dropped", position));
            return;
        case Answer::NotReady:
            ShowFail(callback, ROLE_REWARD, AD_IS_NOT_READY, "init was not called");
            return;
        case Answer::Busy:
            ShowFail(callback, ROLE_REWARD, AD_IS_READY_CANNOT_SHOW, "another ad is showing");
            return;
        case Answer::Fail:
            ShowFail(callback, ROLE_REWARD, options_.mode.failCode, "forced by --ads");
            return;
        case Answer::Instant:
            CountShown(VIDEO_SHOW_COUNT_KEY);
            Send({{callback, ROLE_REWARD, "onShow", {}},
                  {callback, ROLE_REWARD, "onReward", {"instant", 0, true}},
                  {callback, ROLE_REWARD, "onClosed", {}}});
            return;
        case Answer::Demo:
            CountShown(VIDEO_SHOW_COUNT_KEY);
            Send({{proxy, ROLE_PROXY, "onPause", {}}, {callback, ROLE_REWARD, "onShow", {}}});
            return;
    }
}

// Nothing is fetched: the answer follows from Ready alone, so it agrees with IsInterstitialAdReady
// at that moment. Loading is not a precondition for showing, and ShowInterstitialAd does not check
// for it.
void WBNProxyJava::LoadInterstitialAD() {
    JavaObject callback;
    bool ready;
    {
        std::lock_guard lock(mutex_);
        callback = interCallback_;
        ready = Ready();
    }
    if (ready)
        Send({{callback, ROLE_INTERSTITIAL, "onLoaded", {}}});
    else
        Send({{callback, ROLE_INTERSTITIAL, "onLoadFail", {AD_IS_NOT_READY, "AdIsNotReady: no fill"}}});
}

void WBNProxyJava::LoadRewardAD() {
    JavaObject callback;
    bool ready;
    {
        std::lock_guard lock(mutex_);
        callback = rewardCallback_;
        ready = Ready();
    }
    if (ready)
        Send({{callback, ROLE_REWARD, "onLoaded", {}}});
    else
        Send({{callback, ROLE_REWARD, "onLoadFail", {AD_IS_NOT_READY, "AdIsNotReady: no fill"}}});
}

void WBNProxyJava::LoadVideoAD() {
    JavaObject callback;
    {
        std::lock_guard lock(mutex_);
        callback = videoCallback_;
    }
    Send({{callback, ROLE_VIDEO, "onLoadFail", {AD_IS_NOT_READY, "AdIsNotReady: no video ads are served"}}});
}

// ---- analytics ---------------------------------------------------------------------------------

void WBNProxyJava::OnEvent(std::string name, std::vector<std::pair<std::string, std::string>> params) {
    // Recorded whether or not init was called. The time comes from the executor's clock, the same
    // one that interstitial pacing uses.
    journal_.Record({JournalKind::Event, std::move(name), std::move(params), Now()});
}

void WBNProxyJava::LevelStart(const std::string& level) {
    // Recorded before the text is parsed, so a level name that is not a number still appears in
    // the journal.
    journal_.Record({JournalKind::LevelStart, "levelStart", {{"level", level}}, Now()});
    int n = 0;
    auto [end, ec] = std::from_chars(level.data(), level.data() + level.size(), n);
    // The whole text must be one int. "12" gives 12; "12a" stops early, while "", " 3", "+3" and a
    // number too large for int give an error or no match. In those cases currentLevel_ keeps its
    // value.
    if (ec != std::errc() || end != level.data() + level.size()) {
        log_.Warning(
            fmt::format("levelStart('{}'): not a level number; interstitial pacing keeps its level", level));
        return;
    }
    std::lock_guard lock(mutex_);
    // The latest start counts, not the highest: starting level 2 after level 10 sets 2, and
    // interstitials are held back again if the first allowed level is 3.
    currentLevel_ = n;
}

void WBNProxyJava::LevelEnd(const std::string& level, bool success) {
    journal_.Record({JournalKind::LevelEnd,
                     "levelEnd",
                     {{"level", level}, {"success", success ? "true" : "false"}},
                     Now()});
}

void WBNProxyJava::LogTrackingEvent(int eventType) {
    journal_.Record(
        {JournalKind::Tracking, "LogTrackingEvent", {{"eventType", std::to_string(eventType)}}, Now()});
}

// ---- configuration and pages -------------------------------------------------------------------

int WBNProxyJava::GetConfigInt(const std::string& key, int defaultValue) const {
    // No lock is needed here or in the two getters below: settings_ is const and filled during
    // construction.
    return settings_.ConfigInt(key, defaultValue, log_);
}

std::optional<std::string> WBNProxyJava::GetConfigString(const std::string& key,
                                                         std::optional<std::string> defaultValue) const {
    return settings_.ConfigString(key, std::move(defaultValue), log_);
}

bool WBNProxyJava::GetConfigBool(const std::string& key, bool defaultValue) const {
    return settings_.ConfigBool(key, defaultValue, log_);
}

void WBNProxyJava::OpenPage(std::string_view what, const std::string& url) const {
    // The tests run from cheapest to the real attempt, and each failure just logs, so the Java
    // caller learns nothing of it. Configured pages and addresses passed in by the game take the
    // same route, so both must pass IsWebUrl before reaching the opener.
    if (url.empty()) {
        log_.Warning(fmt::format("{}: no address configured", what));
    } else if (!IsWebUrl(url)) {
        log_.Warning(fmt::format("{}: refused '{}': only http and https addresses are opened", what, url));
    } else if (!options_.urlOpener) {
        log_.Info(fmt::format("{}: {} (no URL opener)", what, url));
    } else if (!options_.urlOpener->Open(url)) {
        log_.Warning(fmt::format("{}: the platform could not open {}", what, url));
    }
}

void WBNProxyJava::Shake(int repeatTimes, const std::vector<int>& durations) const {
    std::string text;
    for (int d : durations) text += (text.empty() ? "" : ",") + std::to_string(d);
    // A call with repeat 2 and durations 100 and 50 logs "shake: repeat 2 [100,50] (no vibrator
    // here)".
    Notice("shake", fmt::format("repeat {} [{}] (no vibrator here)", repeatTimes, text));
}

void WBNProxyJava::Notice(std::string_view what, std::string_view text) const {
    // With empty text only the name is logged, without a trailing colon; toast and cancelShake
    // rely on this.
    log_.Info(text.empty() ? std::string(what) : fmt::format("{}: {}", what, text));
}

// ---- state -----------------------------------------------------------------------------------

AndroidSideStats WBNProxyJava::Stats() const {
    std::lock_guard lock(mutex_);
    return stats_;
}

std::map<std::string, int> WBNProxyJava::CallbackCounts() const {
    std::lock_guard lock(mutex_);
    return callbackCounts_;
}

nlohmann::ordered_json WBNProxyJava::ToJson() const {
    // Stats and CallbackCounts each lock and copy on their own. Callbacks delivered between the
    // two copies can make the dump show counts slightly newer than the statistics. Holding mutex_
    // across both would deadlock.
    AndroidSideStats s = Stats();
    nlohmann::ordered_json stats = {
        {"initCalls", s.initCalls},
        {"interstitialRequests", s.interstitialRequests},
        {"interstitialsShown", s.interstitialsShown},
        {"interstitialsPaced", s.interstitialsPaced},
        {"interstitialsFailed", s.interstitialsFailed},
        {"rewardedRequests", s.rewardedRequests},
        {"rewardedShown", s.rewardedShown},
        {"rewardsGranted", s.rewardsGranted},
        {"rewardsRefused", s.rewardsRefused},
        {"rewardedFailed", s.rewardedFailed},
    };
    // Made an object explicitly: a default JSON value is null, and with no callbacks delivered the
    // dump would show null instead of {}.
    nlohmann::ordered_json callbacks = nlohmann::ordered_json::object();
    for (const auto& [name, count] : CallbackCounts()) callbacks[name] = count;
    return {{"mode", AdsModeText(options_.mode)},
            {"stats", stats},
            {"callbacks", callbacks},
            {"journal", journal_.ToJson()}};
}

// ---- registration ----------------------------------------------------------------------------

std::shared_ptr<WBNProxyJava> RegisterAndroidSide(JavaRuntime& runtime, PrefStore& prefs,
                                                  AndroidSideOptions options) {
    // Tested before anything is built, so a second registration neither loads settings nor starts
    // a worker thread. The log options are read here while they are still intact; further down
    // they are moved into the object.
    if (runtime.HasClass(WBN_PROXY_JAVA_CLASS)) {
        SideLog(options.log).Error("RegisterAndroidSide: the runtime already has com.zorva.wbn.WBNProxyJava");
        return nullptr;
    }
    JavaClassBuilder builder(WBN_PROXY_JAVA_CLASS);
    WBNProxyJava::DefineMethods(builder);
    auto side = std::make_shared<WBNProxyJava>(builder.InstanceType(), prefs, std::move(options));
    // Added after the object exists because the lambda captures it. That shared reference makes
    // getInstance return the same object each time and keeps it alive for as long as the lambda
    // exists, even if the caller drops the returned pointer.
    builder.Static("getInstance", "()Lcom/zorva/wbn/WBNProxyJava;",
                   [side](const JavaArgs&) { return JavaValue(JavaObject(side)); });
    // If the runtime refuses the class, the caller gets null, the same result as for a class that
    // is already there, so callers need to test the pointer.
    if (!runtime.RegisterClass(builder.Build())) return nullptr;
    return side;
}

}  // namespace vindrel
