// HeadlessGame: the game on an app host with no window and no GL (or drawing into a device
// given by the caller), a manual clock moved 1/60 s per frame, the SDK side answering
// deterministically, and a given saved store: for scenario tests, benchmarks and the stage
// validator. Pointer input goes through the real raycast. The other services are the headless
// target's (logged addresses and haptic ticks, this machine's description, a network that is
// reachable until told otherwise through network()) unless the caller brings its own. Log
// lines stay off stderr while it lives.
//
// It plays as a player who accepted the consent panel before, since scenario tests are about
// what comes after it; SetConsent(Consent::Ask) starts as a new player, who meets the panel.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/app_host.h"
#include "backends/headless/headless_haptics.h"
#include "backends/headless/headless_reachability.h"
#include "backends/headless/logging_url_opener.h"
#include "backends/headless/posix_device_info.h"
#include "engine/log.h"
#include "engine/math.h"
#include "platform/memory_local_notifications.h"

namespace vindrel {

class StageManager;

class HeadlessGame {
  public:
    // `assetRoot`: the baked assets. `ads`: the substitute's mode ("instant" by default).
    // With a render device the scene is also drawn every frame (benchmarks, screenshots).
    HeadlessGame(PrefStore& prefs, const std::string& assetRoot, const std::string& ads = "instant",
                 RenderDevice* device = nullptr);
    // Any SDK set-up (`sdkNone` for a run without an SDK); it is always headless and
    // deterministic, with the shipped side settings unless `sdk.settingsPath` names others.
    HeadlessGame(PrefStore& prefs, const std::string& assetRoot, SdkSetupOptions sdk,
                 RenderDevice* device = nullptr);
    // With the caller's services (prefs required); those left null are the headless target's
    // (local notifications: a set in memory, notifications()).
    HeadlessGame(HostServices services, const std::string& assetRoot,
                 SdkSetupOptions sdk = {.ads = "instant"}, RenderDevice* device = nullptr);
    // Drawing into a window that each drawn frame is presented to, as the game's own run does
    // (a HeadlessWindow: the whole frame path, presents included).
    HeadlessGame(PrefStore& prefs, const std::string& assetRoot, std::unique_ptr<Window> window);

    enum class Consent { Given, Ask };
    // For the next LoadScene: Given stores the consent first (unless the store has it already).
    void SetConsent(Consent consent) { consent_ = consent; }
    // The network the game sees, unless the caller brought its own.
    HeadlessReachability& network() { return network_; }

    World& world() { return host_.world(); }
    // The reminders kept when the caller brought no notification service.
    MemoryLocalNotifications& notifications() { return notifications_; }
    AppHost& host() { return host_; }
    StageManager& stage();
    float frameTime() const { return FRAME_TIME; }
    void LoadScene(const std::string& name);
    void Frame();
    void RunSeconds(double seconds);

    // Pointer events in window pixels (origin top-left); they reach the game at the next frame.
    void PointerDown(Vec2 window, int pointerId = 0);
    void PointerMove(Vec2 window, int pointerId = 0);
    void PointerUp(Vec2 window, int pointerId = 0);
    // World point -> window pixels.
    Vec2 ToWindow(Vec2 world);
    // A stroke through world points: down at the first, one move per frame along the path
    // over `seconds`, up at the last.
    void Stroke(const std::vector<Vec2>& worldPoints, double seconds = 0.5);
    void Tap(Vec2 worldPoint);
    // Clicks the object at a path of names (down and up at its centre).
    bool Click(const std::string& path);

  private:
    static constexpr float FRAME_TIME = 1.0f / 60.0f;
    HostServices WithDefaults(HostServices services);

    LogCapture quiet_;
    LoggerSink sink_;
    LoggingUrlOpener urlOpener_{&sink_};
    HeadlessHaptics haptics_{&sink_};
    PosixDeviceInfo deviceInfo_;
    MemoryLocalNotifications notifications_;
    HeadlessReachability network_;
    Consent consent_ = Consent::Given;
    AppHost host_;
};

}  // namespace vindrel
