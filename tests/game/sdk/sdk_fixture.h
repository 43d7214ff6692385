// Test support for the game's side of the publisher SDK: a recording stand-in for the SDK's
// Java object (every method of the contract, each call written down as "name(args)"), and a
// fixture with a HeadlessRunner whose World (current for the test) has a Java runtime in its
// services. Each test's World starts with empty callback slots, queue and counts.
#pragma once
#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/runner.h"
#include "engine/services.h"
#include "game/sdk/loom.h"
#include "game/sdk/sdk_callback_stats.h"
#include "game/sdk/wbn_native_interface.h"
#include "game/sdk/wbn_sdk_callback.h"
#include "platform/audio_control.h"
#include "platform/java_runtime.h"
#include "platform/memory_pref_store.h"

namespace vindrel::test {

// Gives the text form the expected strings in the tests are written in, so a change here changes
// them all. Ints and strings appear bare, without quotes: a string "3" and the int 3 look the
// same.
inline std::string Render(const JavaValue& v) {
    switch (v.Kind()) {
        case JavaKind::Void:
            return "null";
        case JavaKind::Boolean:
            return v.AsBool() ? "true" : "false";
        case JavaKind::Int:
            return std::to_string(v.AsInt());
        case JavaKind::String:
            return *v.AsString();
        case JavaKind::IntArray: {
            std::string s = "[";
            // The size is above 1 once something follows the opening bracket, so the comma goes in
            // from the second element on: "[", "[10", "[10,20".
            for (int i : v.AsIntArray()) s += (s.size() > 1 ? "," : "") + std::to_string(i);
            return s + "]";
        }
        case JavaKind::Object: {
            JavaObject o = v.AsObject();
            // A map is written with its contents, in the order of its entries; any other object
            // falls through to its class name.
            if (const auto* map = o.As<JavaHashMap>()) {
                std::string s = "{";
                for (const auto& [k, val] : map->Entries()) s += (s.size() > 1 ? "," : "") + k + "=" + val;
                return s + "}";
            }
            return o.ClassName();
        }
    }
    // Reached only for a kind without a case above; it keeps the function from ending without a
    // value.
    return "?";
}

// The SDK's Java object as a recorder. Methods named in `missing` are not defined at all, and
// those in `throwing` raise an IllegalStateException.
class FakeSdk final : public JavaInstance {
  public:
    using JavaInstance::JavaInstance;

    // Builds the text before taking the lock, so the lock covers just the two lists. For
    // ("get_tips", -1) the loop gives "showRewardAd(get_tips,-1", and the bracket is closed on
    // storing.
    void Record(const std::string& name, const JavaArgs& args) {
        std::string text = name + "(";
        for (size_t i = 0; i < args.Size(); ++i) text += (i ? "," : "") + Render(args[i]);
        std::lock_guard lock(mutex_);
        calls_.push_back(text + ")");
        // Picks the callback methods by name: a registered method starting with "set" must take
        // the object to keep as its first argument, as the four in the table do.
        if (name.rfind("set", 0) == 0 || name == "init") callbacks_.push_back(args.Object(0));
    }
    // Returns a copy made under the lock, so the caller can compare it while other threads go on
    // recording.
    std::vector<std::string> Calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    // Forgets the calls but keeps the proxies, so a test can clear what Init recorded and still
    // use what it handed over.
    void Clear() {
        std::lock_guard lock(mutex_);
        calls_.clear();
    }
    // The proxies handed over by set...Callback and init, in order.
    std::vector<JavaObject> Callbacks() const {
        std::lock_guard lock(mutex_);
        return callbacks_;
    }

  private:
    // Guards both lists; mutable so that the const readers can lock it.
    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
    std::vector<JavaObject> callbacks_;
};

// Registers "com.zorva.wbn.WBNProxyJava" on `runtime` with the fake; returns it.
inline std::shared_ptr<FakeSdk> RegisterFakeSdk(JavaRuntime& runtime,
                                                const std::set<std::string>& missing = {},
                                                const std::set<std::string>& throwing = {},
                                                bool getInstanceFails = false) {
    JavaClassBuilder b("com.zorva.wbn.WBNProxyJava");
    // Pieces of JNI descriptors, parameters in brackets and then the return type: "(" + S + "I)V"
    // takes a String and an int and returns nothing.
    const std::string S = "Ljava/lang/String;", M = "Ljava/util/HashMap;";
    const std::string proxy = "Lcom/zorva/wbn/idal/IWBNProxyCallback;",
                      ad = "Lcom/zorva/wbn/idal/IWBNAdCallback;",
                      reward = "Lcom/zorva/wbn/idal/IWBNRewardADCallback;";
    // One row for each overload: rows may share a name and differ in the descriptor. `result` is
    // the fixed answer, left empty for void methods.
    struct Def {
        std::string name, descriptor;
        JavaValue result;
    };
    // The answers 42, "online" and true differ from the 0, nothing and false that a failed call
    // gives, so a test can tell the two apart.
    std::vector<Def> defs = {
        {"init", "(" + proxy + ")V", {}},
        {"showBannerAd", "(I)V", {}},
        {"showInterstitialAd", "()V", {}},
        {"showInterstitialAd", "(" + S + "I)V", {}},
        {"showRewardAd", "(" + S + "I)V", {}},
        {"showRewardAd", "(" + S + "I" + M + ")V", {}},
        {"showVideoAd", "(" + S + "I)V", {}},
        {"isBannerAdReady", "()Z", true},
        {"isInterstitialAdReady", "()Z", true},
        {"isRewardAdReady", "()Z", true},
        {"isVideoAdReady", "()Z", true},
        {"setBannerAdCallback", "(" + ad + ")V", {}},
        {"setInterstitalAdCallback", "(" + ad + ")V", {}},
        {"setRewardAdCallback", "(" + reward + ")V", {}},
        {"setVideoAdCallback", "(" + ad + ")V", {}},
        {"loadInterstitialAD", "()V", {}},
        {"loadRewardAD", "()V", {}},
        {"loadVideoAD", "()V", {}},
        {"onEvent", "(" + S + ")V", {}},
        {"onEvent", "(" + S + S + S + ")V", {}},
        {"onEvent", "(" + S + S + S + S + S + ")V", {}},
        {"onEvent", "(" + S + M + ")V", {}},
        {"levelStart", "(" + S + ")V", {}},
        {"levelEnd", "(" + S + "Z)V", {}},
        {"LogTrackingEvent", "(I)V", {}},
        {"getConfigInt", "(" + S + "I)I", 42},
        {"getConfigString", "(" + S + S + ")" + S, "online"},
        {"getConfigBool", "(" + S + "Z)Z", true},
        {"review", "()V", {}},
        {"openPrivacy", "()V", {}},
        {"openAgreement", "()V", {}},
        {"openPrivacyDialog", "()V", {}},
        {"moreGames", "()V", {}},
        {"shake", "([I)V", {}},
        {"shake", "(I[I)V", {}},
        {"cancelShake", "()V", {}},
        {"dialogTips", "(" + S + ")V", {}},
        {"openUrlBrowser", "(" + S + ")V", {}},
        {"openWebUrl", "(" + S + ")V", {}},
        {"toast", "()V", {}},
        {"pushMsg", "()V", {}},
    };
    for (const Def& d : defs) {
        // Goes by name alone, so one entry removes or breaks every overload of that name.
        if (missing.count(d.name)) continue;
        const bool fails = throwing.count(d.name) != 0;
        // The lambda copies what it needs from the row, because `defs` is gone when this function
        // returns and the methods are called later.
        b.Method<FakeSdk>(d.name, d.descriptor,
                          [name = d.name, result = d.result, fails](FakeSdk& s, const JavaArgs& a) {
                              // Records first and throws after, so a throwing method still shows
                              // up in `Calls()`, unlike a missing one.
                              s.Record(name, a);
                              if (fails)
                                  throw JavaException("java.lang.IllegalStateException", name + " failed");
                              return result;
                          });
    }
    auto sdk = std::make_shared<FakeSdk>(b.InstanceType());
    // Holds the fake by shared pointer, so each call hands out the same object that the test
    // inspects, even if the test drops its own pointer.
    b.Static("getInstance", "()Lcom/zorva/wbn/WBNProxyJava;", [sdk, getInstanceFails](const JavaArgs&) {
        if (getInstanceFails) throw JavaException("java.lang.RuntimeException", "SDK not linked");
        return JavaValue(JavaObject(sdk));
    });
    runtime.RegisterClass(b.Build());
    return sdk;
}

class RecordingAudio final : public AudioControl {
  public:
    // Notes every request, also one that repeats the current state, so a test can see redundant
    // calls.
    void SetPaused(bool paused) override {
        paused_ = paused;
        changes.push_back(paused);
    }
    bool paused() const override { return paused_; }
    std::vector<bool> changes;

  private:
    bool paused_ = false;
};

struct SdkFixture : ::testing::Test {
    // Runs after all members below are built, so `world` already refers to the runner's World and
    // the service pointers are valid.
    SdkFixture() { world.services() = Services{.prefs = &prefs, .audio = &audio, .java = &runtime}; }

    // The lines logged since the last call.
    std::vector<std::string> TakeLog() {
        // Copies before clearing, so two calls in a row give the new lines and then an empty list.
        std::vector<std::string> lines = runner.log().Texts();
        runner.log().Clear();
        return lines;
    }
    // Leaves the log as it is: the count covers everything since the last clear, and calling it
    // again gives the same lines.
    std::vector<LogCapture::Line> Errors() {
        std::vector<LogCapture::Line> out;
        for (const auto& l : runner.log().Lines())
            if (l.level == LogLevel::Error) out.push_back(l);
        return out;
    }

    SdkCallbackStats& callbackStats() { return SdkCallbackStats::Of(world); }

    // The services outlive the world.
    MemoryPrefStore prefs;
    RecordingAudio audio;
    JavaRuntime runtime;
    // Declared after the services because members are destroyed in reverse order: the runner and
    // its World go first, while the objects they point to still exist.
    HeadlessRunner runner;
    World& world = runner.world();
    // Comes last, so it starts once the World exists and ends before it goes. It is what lets
    // calls without a World argument, such as `WBNNativeInterface::Instance()`, find this one.
    World::CurrentScope current{world};
};

}  // namespace vindrel::test
