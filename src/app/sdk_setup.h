// Chooses and starts the publisher SDK's side for this run: our substitute Android side over
// the in-process Java runtime (instant answers by default when headless, the demo ad card
// otherwise, or forced failures), or no SDK at all with --sdk=none.
//
// Call SetUpSdk before installing the services it fills (java, audio) in the World, then
// InstallIn(world); keep the returned object alive until the World is gone.
#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace vindrel {

struct Services;
class PrefStore;
class JavaRuntime;
class WBNProxyJava;
class ManualExecutor;
class HeadlessAudio;
class LogSink;
class TaskExecutor;
class World;

struct SdkSetupOptions {
    std::string ads;           // the --ads value: instant | demo | fail:57|58|59; empty: the default
    bool sdkNone = false;      // --sdk=none
    bool headless = false;     // picks the default ads mode: instant when headless, demo otherwise
    std::string settingsPath;  // the side's JSON settings (sdk_settings.json); empty: defaults
    // Answers on a manual executor moved by Step instead of the side's worker thread, so a
    // headless run is the same every time. The app must then call Step every frame.
    bool deterministic = false;
    // Otherwise the side answers on this executor (the web's browser timer) when given, else on
    // a worker thread of its own. Must outlive the setup.
    TaskExecutor* executor = nullptr;
};

class SdkSetup {
  public:
    ~SdkSetup();
    SdkSetup(const SdkSetup&) = delete;
    SdkSetup& operator=(const SdkSetup&) = delete;

    // Once per frame, at the end of the World's frame (the app host's Cleanup-phase hook): runs
    // the side's answers that are due (deterministic runs) and, while no ad card is drawn,
    // watches a demo rewarded offer so the game goes on.
    void Step(double frameSeconds);
    // Gives `world` the native interface of this setup (with --sdk=none the one without an
    // SDK; otherwise the Android one, made on first use over the World's Java runtime).
    void InstallIn(World& world) const;
    // Draws the demo ad card over the game in `world` (a kept object; call once per world, and
    // let the world go before this setup). Step then leaves the rewarded offer to the player.
    void AttachAdCard(World& world);
    // Null with --sdk=none.
    WBNProxyJava* Side() const { return side_.get(); }
    // {"sdk": "android"|"none", "ads": mode, "side": {mode, stats, callbacks, journal},
    //  "game": {"received": {...}, "ran": {...}}, "loomPending": n}
    nlohmann::ordered_json StateJson(World& world) const;

  private:
    friend std::unique_ptr<SdkSetup> SetUpSdk(const SdkSetupOptions&, PrefStore&, Services&, std::string&);
    SdkSetup();

    std::string adsText_;
    bool sdkNone_ = false;
    bool adCardDrawn_ = false;
    std::unique_ptr<LogSink> log_;
    std::unique_ptr<HeadlessAudio> audio_;
    std::unique_ptr<ManualExecutor> executor_;  // before the side, which runs on it
    std::unique_ptr<JavaRuntime> runtime_;
    std::shared_ptr<WBNProxyJava> side_;
};

// Starts the side chosen by `options` and fills services.java (absent with --sdk=none) and
// services.audio. Returns null with a message in `error` for a bad --ads value.
std::unique_ptr<SdkSetup> SetUpSdk(const SdkSetupOptions& options, PrefStore& prefs, Services& services,
                                   std::string& error);

// The SDK part of --dump-state for `world`; {"sdk": "none"} without a setup.
nlohmann::ordered_json SdkStateJson(const SdkSetup* setup, World& world);

}  // namespace vindrel
