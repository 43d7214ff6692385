// AppHost: one running game, the part every entry point shares (the desktop and headless
// command line, the scenario harness behind validate-stages, the web page). It installs the
// platform services its target hands it in its World, starts the SDK side, and owns the clock,
// the World with its texture library, UI renderer and event system, and the window when there
// is one. Its World is current while it lives.
//
// Each frame it moves the window's events into the World and runs the World's frame. The
// SDK's per-frame step is a hook on the frame's last phase (FramePhase::Cleanup), so answers
// it delivers wait in the main-thread queue for the next frame's Update, as on a phone.
//
// What differs per target stays with its entry point: which store, window and URL opener,
// wall-clock or fixed time, the loop's pacing and its extras (replays, screenshots and dumps;
// the web page's picture fetching and page events).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/remote_config_file.h"
#include "app/sdk_setup.h"
#include "engine/render/image_prefetch.h"
#include "engine/services.h"
#include "engine/settings.h"
#include "engine/world.h"
#include "platform/clock.h"
#include "platform/events.h"

namespace vindrel {

class Window;
class RenderDevice;
class TextureLibrary;
class UiRenderer;
class EventSystem;
class PrefStore;
class UrlOpener;
class Haptics;
class DeviceInfo;
class AudioOutput;
class AssetFetch;
class HeadlessAudio;
class LoggerSink;
class SoundSystem;
class LocalNotifications;
class Reachability;

// The platform services a target brings; each must outlive the host.
struct HostServices {
    PrefStore* prefs = nullptr;  // the saved store (required)
    UrlOpener* urlOpener = nullptr;
    Haptics* haptics = nullptr;
    DeviceInfo* device = nullptr;
    AudioOutput* audio = nullptr;                 // the sound device; null: none (plays are logged)
    AssetFetch* assetFetch = nullptr;             // null: every asset file is on disk
    LocalNotifications* notifications = nullptr;  // null: no reminders are scheduled
    Reachability* reachability = nullptr;         // null: the game takes the network as reachable
};

struct HostOptions {
    std::string assetRoot;     // the baked assets (FindAssetRoot)
    SdkSetupOptions sdk;       // its settingsPath defaults to the assets' sdk_settings.json
    std::string remoteConfig;  // the publisher's remote values; empty: the assets' remote_config.json
    bool manualClock = false;  // time moves only by AdvanceClock: the same run every time
    // The scene the entry point loads first: the font atlas and the pictures of that scene's
    // first frame are decoded on other threads from the start, while the window and its GL
    // context are made. Empty: nothing is decoded ahead.
    std::string firstScene;
    // The window's size in pixels where it is known ahead (headless), so the pictures decoded
    // ahead are read from the files that window draws them from (see TextureLibrary::FileOf).
    IntSize firstWindowSize;
};

class AppHost {
  public:
    // The World, the services and the SDK side. When the side cannot start, sdk() is null,
    // sdkError() says why and the game runs without one: the entry point decides.
    AppHost(const HostServices& services, HostOptions options);
    ~AppHost();
    AppHost(const AppHost&) = delete;
    AppHost& operator=(const AppHost&) = delete;

    // The World's screen, once, before the first frame: a window (kept, drawn into and polled),
    // or a render device of someone else's (drawn into; nothing presents its screen, so it
    // keeps each frame), or nothing (logic only). Registers the game's scenes.
    void Open(std::unique_ptr<Window> window);
    void Open(RenderDevice* device = nullptr);

    World& world() { return *world_; }
    Window* window() { return window_.get(); }
    UiRenderer* ui() { return ui_.get(); }
    TextureLibrary* textures() { return textures_.get(); }
    SdkSetup* sdk() { return sdk_.get(); }
    const std::string& sdkError() const { return sdkError_; }
    const std::string& assetRoot() const { return options_.assetRoot; }
    // The remote values read at start, as the configuration store will fetch them.
    const RemoteConfigFile& remoteConfig() const { return *remoteConfig_; }

    // Moves a manual clock on (ignored on wall-clock time).
    void AdvanceClock(double seconds);
    // One frame: the window's events (a resize redraws everything), the World's frame with its
    // phase hooks, then Present when the frame drew. True when it drew.
    bool Frame();
    // Neither the game nor the window asked to quit.
    bool Running() const;
    // The state dump: GameStateJson plus the SDK's part under "sdk", the sounds' under "sound"
    // and, when it draws, the renderer's totals under "render".
    nlohmann::json StateJson();
    // The World's sounds (also its global audio pause).
    SoundSystem& sound() { return *sound_; }

  private:
    void InstallServices(const HostServices& services);

    HostOptions options_;
    ImagePrefetch prefetch_;  // outlives the texture library and the UI renderer that take from it
    std::string prefetchScene_;
    int framesSinceSceneChange_ = 0;
    ManualClock manualClock_;
    SteadyClock steadyClock_;
    std::unique_ptr<World> world_;
    Settings settings_;
    std::unique_ptr<RemoteConfigFile> remoteConfig_;
    Settings sdkSettings_;  // the SDK side's file, for the game's links to the same pages
    Services services_;
    std::unique_ptr<SdkSetup> sdk_;
    std::string sdkError_;
    std::unique_ptr<LoggerSink> soundLog_;
    std::unique_ptr<HeadlessAudio> silentOutput_;  // when the target brings no device
    std::unique_ptr<SoundSystem> sound_;
    std::unique_ptr<World::CurrentScope> current_;  // the entry point's calls between frames reach it
    std::unique_ptr<Window> window_;
    RenderDevice* device_ = nullptr;
    std::unique_ptr<TextureLibrary> textures_;
    std::unique_ptr<UiRenderer> ui_;
    std::unique_ptr<EventSystem> events_;
    std::vector<PlatformEvent> polled_;
};

}  // namespace vindrel
