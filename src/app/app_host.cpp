#include "app/app_host.h"

#include <cassert>

#include "backends/headless/headless_audio.h"
#include "engine/audio/sound_system.h"
#include "engine/log.h"
#include "engine/render/texture_library.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_renderer.h"
#include "engine/world.h"
#include "game/foundation/saved_types.h"
#include "game/stage/automation.h"
#include "platform/render_device.h"
#include "platform/window.h"
#include "scenes/scenes.h"
#include "scenes/showcase.h"

namespace vindrel {

namespace {

constexpr Rgba8 DESK_COLOR{0xE8, 0xB9, 0x81, 255};  // the desk's wood (ui/desk.svg), under everything drawn

// {"paused", "background", "voices", "sounds": {name: {"state", "plays", "looping"}}}
nlohmann::json SoundStateJson(SoundSystem& sound) {
    nlohmann::json sounds = nlohmann::json::object();
    for (const SoundSystem::Report& r : sound.Reports())
        sounds[r.name] = {
            {"state", SoundSystem::StateName(r.state)}, {"plays", r.plays}, {"looping", r.looping}};
    return {{"paused", sound.paused()},
            {"background", sound.inBackground()},
            {"voices", sound.mixer().VoiceCount()},
            {"sounds", sounds}};
}

}  // namespace

AppHost::AppHost(const HostServices& services, HostOptions options) : options_(std::move(options)) {
    if (!options_.firstScene.empty()) {
        prefetch_.Start(options_.assetRoot + "/fonts/ui_font.png", 1);
        const Vec2 window{float(options_.firstWindowSize.width), float(options_.firstWindowSize.height)};
        for (const std::string& picture : FirstFramePictures(options_.firstScene))
            prefetch_.Start(TextureLibrary::FileFor(options_.assetRoot, picture, window));
    }
    const Clock& clock = options_.manualClock ? static_cast<const Clock&>(manualClock_)
                                              : static_cast<const Clock&>(steadyClock_);
    world_ = std::make_unique<World>(clock);
    settings_ = Settings::FromFile(options_.assetRoot + "/settings.json");
    remoteConfig_ = std::make_unique<RemoteConfigFile>(
        options_.remoteConfig.empty() ? options_.assetRoot + "/remote_config.json" : options_.remoteConfig);
    InstallServices(services);
    // The side answers at the end of each frame; what it delivers runs at the next one.
    world_->AddPhaseHook(FramePhase::Cleanup, [this] {
        if (sdk_) sdk_->Step(world_->time().unscaledDeltaTime);
    });
    // After the frame is drawn: the sounds load a little each frame, off the drawing's path.
    world_->AddPhaseHook(FramePhase::Cleanup, [this] { sound_->Step(); });
    // Pictures decoded for a scene and not taken by the end of its second frame are let go,
    // but for those the texture library's preloads are still to upload.
    world_->AddPhaseHook(FramePhase::Cleanup, [this] {
        if (world_->activeSceneName() != prefetchScene_) {
            prefetchScene_ = world_->activeSceneName();
            framesSinceSceneChange_ = 0;
        }
        if (++framesSinceSceneChange_ == 2)
            prefetch_.DropFinished(
                [this](const std::string& path) { return textures_ && textures_->Preloading(path); });
    });
}

// Every service in one place: the store, settings and the target's services, then the SDK
// side, which adds its own (java, audio) before the set is installed in the World.
void AppHost::InstallServices(const HostServices& services) {
    assert(services.prefs && "every target brings a saved store");
    RepairSavedTypes(*services.prefs);  // before anything reads a value or writes one back
    services_.prefs = services.prefs;
    services_.settings = &settings_;
    services_.remoteConfig = remoteConfig_.get();
    services_.urlOpener = services.urlOpener;
    services_.haptics = services.haptics;
    services_.device = services.device;
    services_.assetFetch = services.assetFetch;
    services_.notifications = services.notifications;
    services_.reachability = services.reachability;
    SdkSetupOptions sdkOptions = options_.sdk;
    if (sdkOptions.settingsPath.empty()) sdkOptions.settingsPath = options_.assetRoot + "/sdk_settings.json";
    sdkSettings_ = Settings::FromFile(sdkOptions.settingsPath);
    services_.sdkSettings = &sdkSettings_;
    sdk_ = SetUpSdk(sdkOptions, *services.prefs, services_, sdkError_);
    // The sounds on the target's device, and the World's audio pause in place of the SDK
    // side's stand-in; without a device, what would play is logged.
    AudioOutput* output = services.audio;
    if (!output) {
        soundLog_ = std::make_unique<LoggerSink>();
        silentOutput_ = std::make_unique<HeadlessAudio>(soundLog_.get());
        output = silentOutput_.get();
    }
    sound_ = std::make_unique<SoundSystem>(*output, options_.assetRoot, services.assetFetch);
    services_.audio = sound_.get();
    services_.sound = sound_.get();
    world_->services() = services_;
    if (sdk_) sdk_->InstallIn(*world_);
    current_ = std::make_unique<World::CurrentScope>(*world_);
}

AppHost::~AppHost() {
    // The scenes go first, while the services and the SDK side they reach still exist.
    events_.reset();
    ui_.reset();
    textures_.reset();
    current_.reset();
    world_.reset();
    window_.reset();
    sdk_.reset();
    sound_.reset();  // stops the device before its mixer goes
    silentOutput_.reset();
}

void AppHost::Open(std::unique_ptr<Window> window) {
    window_ = std::move(window);
    IntSize drawable = window_->DrawableSize();
    world_->SetWindowSize(drawable.width, drawable.height);
    Open(&window_->Device());
}

void AppHost::Open(RenderDevice* device) {
    device_ = device;
    textures_ = std::make_unique<TextureLibrary>(*world_, device, options_.assetRoot);
    textures_->SetMissingArt("ui/picture_missing.png");
    textures_->SetPrefetch(&prefetch_);
    if (device) {
        ui_ = std::make_unique<UiRenderer>(*world_, *device, options_.assetRoot + "/fonts/ui_font.json",
                                           &prefetch_);
        ui_->barColor = DESK_COLOR;
        ui_->clearColor = DESK_COLOR;  // under a window's first frame and anything not covered
    }
    events_ = std::make_unique<EventSystem>(*world_);
    world_->AddSystem(events_.get());
    RegisterScenes(*world_);
#ifndef __EMSCRIPTEN__
    // Opened with --scene; the web page cannot ask for it, so the module leaves it out.
    RegisterShowcaseScene(*world_);
#endif
}

void AppHost::AdvanceClock(double seconds) {
    if (options_.manualClock) manualClock_.Advance(seconds);
}

bool AppHost::Frame() {
    // Without a window nothing presents the device's screen, so it keeps every frame.
    if (ui_) ui_->SetScreenKept(!window_ || window_->KeepsFrame());
    if (window_) {
        polled_.clear();
        window_->PollEvents(polled_);
        for (const PlatformEvent& e : polled_) {
            if (e.type == PlatformEventType::Resize && ui_) ui_->Invalidate();  // a resized screen is blank
            world_->PushEvent(e);
        }
        world_->SetSafeInsets(window_->SafeInsets());
    }
    world_->Frame();
    const bool drew = ui_ && ui_->RenderedThisFrame();
    if (drew && window_) window_->Present();
    return drew;
}

bool AppHost::Running() const {
    return !world_->quitRequested() && !(window_ && window_->QuitRequested());
}

nlohmann::json AppHost::StateJson() {
    nlohmann::json state = GameStateJson(*world_);
    state["sdk"] = nlohmann::json::parse(SdkStateJson(sdk_.get(), *world_).dump());
    state["sound"] = SoundStateJson(*sound_);
    if (device_) {
        const RenderTotals totals = device_->Totals();
        state["render"] = {{"framesDrawn", totals.framesDrawn},
                           {"drawCalls", totals.drawCalls},
                           {"pixelsDrawn", totals.pixelsDrawn}};
    }
    return state;
}

}  // namespace vindrel
