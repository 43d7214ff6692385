// Test stand-in for the game's side of the SDK border: recording proxies of the three callback
// interfaces, and a fixture that registers the substitute SDK and starts it the way the game does.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "android_side/wbn_proxy_java.h"
#include "engine/log.h"
#include "platform/memory_pref_store.h"

namespace vindrel::test {

struct Received {
    std::string name;  // "<role>.<method>", e.g. "interstitial.onShowFail"
    std::vector<std::string> args;
    std::thread::id thread;
};

// Everything the callback proxies were called with, in order, from any thread.
class Recorder {
  public:
    void Add(Received r) {
        {
            std::lock_guard lock(mutex_);
            calls_.push_back(std::move(r));
        }
        changed_.notify_all();
    }
    std::vector<Received> Calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Received& r : Calls()) names.push_back(r.name);
        return names;
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (const Received& r : Calls()) n += r.name == name;
        return n;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        calls_.clear();
    }
    // Waits for at least `n` calls in all; false on timeout.
    bool WaitForCount(std::size_t n, double seconds = 5.0) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::duration<double>(seconds),
                                 [&] { return calls_.size() >= n; });
    }

  private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Received> calls_;
};

class RecordingProxy final : public JavaProxy {
  public:
    RecordingProxy(std::string interfaceName, std::string role, Recorder& recorder)
        : JavaProxy(std::move(interfaceName)), role_(std::move(role)), recorder_(recorder) {
        const std::string& name = InterfaceName();
        if (name == WBN_PROXY_CALLBACK_INTERFACE) {
            for (const char* m :
                 {"onInitSuccess", "onInitFail", "onPause", "onResume", "pauseGame", "resumeGame"})
                Plain(m);
            return;
        }
        for (const char* m : {"onClosed", "onClicked", "onSkip", "onLoaded", "onShow"}) Plain(m);
        for (const char* m : {"onLoadFail", "onShowFail"}) {
            Define(m, "(ILjava/lang/String;)V", [this, m](const JavaArgs& a) {
                Record(m, {std::to_string(a.Int(0)), a.String(1)});
            });
        }
        if (name == WBN_REWARD_CALLBACK_INTERFACE) {
            Define("onReward", "(Ljava/lang/String;IZ)V", [this](const JavaArgs& a) {
                Record("onReward", {a.String(0), std::to_string(a.Int(1)), a.Bool(2) ? "true" : "false"});
            });
        }
    }

  private:
    void Plain(const char* method) {
        Define(method, "()V", [this, method](const JavaArgs&) { Record(method, {}); });
    }
    void Record(const std::string& method, std::vector<std::string> args) {
        recorder_.Add({role_ + "." + method, std::move(args), std::this_thread::get_id()});
    }

    std::string role_;
    Recorder& recorder_;
};

class SideFixture : public ::testing::Test {
  protected:
    // Registers the side with `options` (on the manual executor, or with `threaded` on the side's
    // own worker), takes the Java object through "getInstance" and sets the callbacks; `init`
    // also starts the SDK.
    void Start(AndroidSideOptions options, bool init = true, bool threaded = false) {
        if (!threaded) options.executor = &executor;
        if (!options.log) options.log = &log;
        side = RegisterAndroidSide(runtime, prefs, std::move(options));
        ASSERT_TRUE(side);
        jo = runtime.FindClass(WBN_PROXY_JAVA_CLASS).CallStaticObject("getInstance");
        ASSERT_TRUE(jo);
        proxy = JavaObject(std::make_shared<RecordingProxy>(WBN_PROXY_CALLBACK_INTERFACE, "proxy", recorder));
        jo.Call(
            "setBannerAdCallback",
            {JavaObject(std::make_shared<RecordingProxy>(WBN_AD_CALLBACK_INTERFACE, "banner", recorder))});
        jo.Call("setInterstitalAdCallback", {JavaObject(std::make_shared<RecordingProxy>(
                                                WBN_AD_CALLBACK_INTERFACE, "interstitial", recorder))});
        jo.Call("setRewardAdCallback", {JavaObject(std::make_shared<RecordingProxy>(
                                           WBN_REWARD_CALLBACK_INTERFACE, "reward", recorder))});
        if (init) {
            jo.Call("init", {proxy});
            executor.RunDue();
            ASSERT_TRUE(recorder.WaitForCount(1));
            ASSERT_EQ(recorder.Names(), std::vector<std::string>{"proxy.onInitSuccess"});
            recorder.Clear();
        }
    }

    // Options with no pacing, so every request may show.
    static AndroidSideOptions Unpaced(AdsMode mode) {
        AndroidSideOptions o;
        o.mode = mode;
        o.defaults.interstitialFirstLevel = 0;
        o.defaults.interstitialMinIntervalSeconds = 0;
        return o;
    }

    std::string WriteFile(const std::string& name, const std::string& text) {
        std::string path = ::testing::TempDir() + "android_side_" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    void ShowInterstitial(const char* position = "stage_over") {
        jo.Call("showInterstitialAd", {position, 0});
    }
    void ShowReward(const char* position = "get_tips") { jo.Call("showRewardAd", {position, -1}); }
    // Pumps the executor and returns what arrived since the last call.
    std::vector<std::string> Pump(double seconds = 0.0) {
        if (seconds > 0)
            executor.Advance(seconds);
        else
            executor.RunDue();
        std::vector<std::string> names = recorder.Names();
        recorder.Clear();
        return names;
    }

    LogCapture log;
    ManualExecutor executor;
    MemoryPrefStore prefs;
    Recorder recorder;
    JavaRuntime runtime;  // holds the side: destroyed before what the side uses
    std::shared_ptr<WBNProxyJava> side;
    JavaObject jo;
    JavaObject proxy;
};

using Names = std::vector<std::string>;

}  // namespace vindrel::test
