// The web build's entry: the game in a browser page, driven by the browser's animation frames.
//
// Start-up, without blocking the page at any point: the saved store is read from
// localStorage, the SDK's substitute side is set up on browser timers, the WebGL window,
// World, textures and UI renderer are made, and the current day's stage pictures are asked
// for first (the rest follow in the background, nearest days first). The first scene loads
// once those two pictures are in (or have failed), so day N never waits for the other days.
// From then on every animation frame polls the window, runs one World frame and steps the SDK
// setup; a frame in which nothing changed draws nothing and the browser keeps the last image.
//
// The page (web/index.html) reads the game through three exported functions: the state dump
// (vindrel_state_json), the scene dump (vindrel_scene_json) and a flush when the page goes
// away (vindrel_page_hide). Query options: ?ads=instant|demo|fail:CODE (the substitute's mode)
// and ?preserve=1 (a drawing buffer readable after the frame, for pixel tests).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/asset_root.h"
#include "app/scene_dump.h"
#include "app/sdk_setup.h"
#include "backends/web/web_asset_fetcher.h"
#include "backends/web/web_pref_store.h"
#include "backends/web/web_services.h"
#include "backends/web/web_timer_executor.h"
#include "backends/web/web_window.h"
#include "engine/log.h"
#include "engine/render/texture_library.h"
#include "engine/services.h"
#include "engine/settings.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_renderer.h"
#include "engine/world.h"
#include "game/config/remote_config_data_store.h"
#include "game/foundation/cleared_stage_level.h"
#include "game/stage/automation.h"
#include "game/stage/stage_catalog.h"
#include "scenes/scenes.h"

namespace vindrel {

namespace {

constexpr const char* ASSET_URL = "assets/";     // where the pictures are fetched from
constexpr double FIRST_PICTURES_TIMEOUT = 30.0;  // then the day starts with its fallback sheet

// clang-format off
// (JavaScript inside: clang-format would break its operators.)
EM_JS(char*, web_query_value, (const char* name), {
    var value = new URLSearchParams(window.location.search).get(UTF8ToString(name));
    if (value === null) return 0;
    var size = lengthBytesUTF8(value) + 1;
    var out = _malloc(size);
    stringToUTF8(value, out, size);
    return out;
});

// Tells the page's script about start-up milestones ("loading", "first-frame", "game-frame",
// "error") so it can run its loading screen and measurements.
EM_JS(void, web_page_event, (const char* name, const char* detail), {
    var page = window.vindrelPage;
    if (page && page.onGameEvent) page.onGameEvent(UTF8ToString(name), UTF8ToString(detail));
});

EM_JS(void, web_watch_page_exit, (), {
    // pagehide also covers pages put into the back-forward cache, where unload never fires.
    window.addEventListener("pagehide", function() { Module._vindrel_page_hide(); });
});
// clang-format on

std::string QueryValue(const char* name) {
    char* text = web_query_value(name);
    std::string value = text ? text : "";
    std::free(text);
    return value;
}

class EngineLogSink final : public LogSink {
  public:
    void Write(LogLevel level, std::string_view line) override { Logger::Get().Write(level, line); }
};

// The stage a level shows, as the stage flow picks it (StageManager::GetStageIdFromLevel):
// the configured list's entry when that stage is shipped, else the shipped list's. Only the
// order in which pictures are fetched depends on it.
// Levels are 64-bit here so that the days after the last int level do not overflow.
int StageForLevel(int64_t level, const std::vector<int>& configured, const std::vector<int>& shipped) {
    auto wrap = [](int64_t a, size_t n) { return size_t((a % int64_t(n) + int64_t(n)) % int64_t(n)); };
    if (shipped.empty()) return 0;
    if (!configured.empty()) {
        int id = configured[wrap(level - 1, configured.size())];
        for (int s : shipped)
            if (s == id) return id;
    }
    return shipped[wrap(level - 1, shipped.size())];
}

std::vector<std::string> StagePictures(int id) {
    char folder[32];
    std::snprintf(folder, sizeof folder, "stages/%03d/", id);
    return {std::string(folder) + "before.png", std::string(folder) + "after.png"};
}

class WebApp {
  public:
    bool Init(std::string& error);
    // One animation frame; false ends the loop.
    bool Frame();
    void OnVisibility(bool hidden);
    void OnPageHide() {
        if (store_) store_->Flush();
    }
    std::string StateJson();
    std::string SceneJson();

  private:
    void RequestPictures(int64_t level);
    // The saved cleared level as the game reads it (clamped, without the game's log line).
    int SavedClearedLevel() const {
        return std::clamp(store_->GetInt(ClearedStageLevel::KEY, ClearedStageLevel::defaultValue),
                          ClearedStageLevel::minValue, ClearedStageLevel::maxValue);
    }
    bool FirstPicturesSettled() const;

    web::ConsoleLogSink console_;
    EngineLogSink sink_;
    std::unique_ptr<web::WebPrefStore> store_;
    Settings settings_;
    web::WebUrlOpener urlOpener_{&sink_};
    web::WebHaptics haptics_;
    web::WebDeviceInfo device_;
    std::unique_ptr<web::WebAudio> audio_;
    web::WebTimerExecutor executor_;
    Services services_;
    std::unique_ptr<SdkSetup> sdk_;
    std::unique_ptr<ScopedServices> installed_;
    std::unique_ptr<web::WebWindow> window_;
    SteadyClock clock_;
    std::unique_ptr<World> world_;
    std::unique_ptr<TextureLibrary> textures_;
    std::unique_ptr<UiRenderer> ui_;
    std::unique_ptr<EventSystem> events_;
    std::unique_ptr<web::WebAssetFetcher> fetcher_;
    std::vector<int> configuredStages_, shippedStages_;
    std::vector<std::string> firstPictures_;
    int watchedCleared_ = -1;
    bool started_ = false;
    bool firstFrameShown_ = false;
    bool gameFrameShown_ = false;
    std::vector<PlatformEvent> platformEvents_;
};

bool WebApp::Init(std::string& error) {
    Logger::Get().SetStderr(false);
    Logger::Get().AddSink(&console_);
    const std::string root = FindAssetRoot();  // the preloaded package and fetched pictures
    store_ = std::make_unique<web::WebPrefStore>([](std::string_view line) { LogError(line); });
    settings_ = Settings::FromFile(root + "/settings.json");
    // The pictures first, so they arrive while the WebGL context and the font are set up.
    fetcher_ = std::make_unique<web::WebAssetFetcher>(ASSET_URL, root);
    configuredStages_ = RemoteConfigDataStore::DefaultStageIdList();
    if (!ReadStageIndex(root, shippedStages_, error)) return false;  // nothing to play
    const int64_t level = int64_t(SavedClearedLevel()) + 1;
    firstPictures_ = StagePictures(StageForLevel(level, configuredStages_, shippedStages_));
    for (const std::string& path : firstPictures_) fetcher_->Request(path, true);
    // Then every other stage, in the order of the days from the current one on.
    std::set<int> queued;
    for (int64_t l = level; l <= level + int64_t(configuredStages_.size()); ++l) {
        int id = StageForLevel(l, configuredStages_, shippedStages_);
        if (queued.insert(id).second)
            for (const std::string& path : StagePictures(id)) fetcher_->Request(path);
    }
    for (int id : shippedStages_)
        if (queued.insert(id).second)
            for (const std::string& path : StagePictures(id)) fetcher_->Request(path);
    watchedCleared_ = int(level - 1);
    audio_ = std::make_unique<web::WebAudio>(&sink_);
    services_.prefs = store_.get();
    services_.settings = &settings_;
    services_.urlOpener = &urlOpener_;
    services_.haptics = &haptics_;
    services_.device = &device_;

    SdkSetupOptions sdkOptions;
    sdkOptions.ads = QueryValue("ads");
    sdkOptions.settingsPath = root + "/sdk_settings.json";
    sdkOptions.executor = &executor_;
    std::string sdkError;
    sdk_ = SetUpSdk(sdkOptions, *store_, services_, sdkError);
    if (!sdk_) {
        LogError("web: " + sdkError + "; using the default advertisement mode");
        sdkOptions.ads.clear();
        sdk_ = SetUpSdk(sdkOptions, *store_, services_, sdkError);
    }
    services_.audio = audio_.get();  // the browser's audio context, not the setup's stand-in
    installed_ = std::make_unique<ScopedServices>(services_);

    web::WebWindowOptions windowOptions;
    windowOptions.preserveDrawingBuffer = QueryValue("preserve") == "1";
    window_ = web::WebWindow::Create(windowOptions, &sink_, error);
    if (!window_) return false;
    window_->SetVisibilityHandler([this](bool hidden) { OnVisibility(hidden); });
    window_->SetContextLostHandler([this] { store_->Flush(); });
    web_watch_page_exit();

    world_ = std::make_unique<World>(clock_);
    IntSize drawable = window_->DrawableSize();
    world_->SetWindowSize(drawable.width, drawable.height);
    textures_ = std::make_unique<TextureLibrary>(*world_, &window_->Device(), root);
    ui_ = std::make_unique<UiRenderer>(*world_, window_->Device(), root + "/fonts/ui_font.json");
    ui_->barColor = {0x5A, 0x3E, 0x2B, 255};  // the desk around the canvas, as on the page
    events_ = std::make_unique<EventSystem>(*world_);
    world_->AddSystem(events_.get());
    RegisterScenes(*world_);

    web_page_event("loading", "stage pictures");
    return true;
}

bool WebApp::FirstPicturesSettled() const {
    for (const std::string& path : firstPictures_)
        if (!fetcher_->Settled(path)) return false;
    return true;
}

void WebApp::RequestPictures(int64_t level) {
    for (int64_t l : {level, level + 1})
        for (const std::string& path : StagePictures(StageForLevel(l, configuredStages_, shippedStages_)))
            fetcher_->Request(path, true);
}

bool WebApp::Frame() {
    if (!started_) {
        if (!FirstPicturesSettled() && clock_.Now() < FIRST_PICTURES_TIMEOUT) return true;
        started_ = true;
        world_->LoadSceneNow(FIRST_SCENE);
        if (sdk_) sdk_->AttachAdCard(*world_);  // the demo ads are drawn over the game
    }
    platformEvents_.clear();
    window_->PollEvents(platformEvents_);
    for (const PlatformEvent& e : platformEvents_) {
        if (e.type == PlatformEventType::Resize) ui_->Invalidate();  // a resized canvas is blank
        world_->PushEvent(e);
    }
    world_->Frame();
    if (sdk_) sdk_->Step(world_->time().unscaledDeltaTime);
    if (ui_->RenderedThisFrame()) {
        window_->Present();
        if (!firstFrameShown_) {
            firstFrameShown_ = true;
            web_page_event("first-frame", world_->activeSceneName().c_str());
        }
        if (!gameFrameShown_ && world_->activeSceneName() == "GameScene") {
            gameFrameShown_ = true;
            web_page_event("game-frame", "GameScene");
        }
    }
    // A day solved: its next days' pictures jump the queue.
    const int cleared = SavedClearedLevel();
    if (cleared != watchedCleared_) {
        watchedCleared_ = cleared;
        RequestPictures(int64_t(cleared) + 1);
    }
    if (world_->quitRequested() || window_->QuitRequested()) {
        store_->Flush();
        return false;
    }
    return true;
}

void WebApp::OnVisibility(bool hidden) {
    // A hidden page may get no animation frame for a long time: handle the pause now, so the
    // game's pause handlers run and the store commits while the page can still write.
    if (hidden && started_) Frame();
    if (hidden) store_->Flush();
}

std::string WebApp::StateJson() {
    if (!world_) return "null";
    nlohmann::json state = GameStateJson(*world_);
    state["sdk"] = nlohmann::json::parse(SdkStateJson(sdk_.get()).dump());
    state["started"] = started_;
    return state.dump();
}

std::string WebApp::SceneJson() {
    return world_ ? SceneDumpJson(*world_).dump() : "null";
}

WebApp* g_app = nullptr;

EM_BOOL AnimationFrame(double, void*) {
    return g_app->Frame() ? EM_TRUE : EM_FALSE;
}

}  // namespace

}  // namespace vindrel

extern "C" {

// The state dump as JSON text (valid until the next call).
EMSCRIPTEN_KEEPALIVE const char* vindrel_state_json() {
    static std::string text;
    text = vindrel::g_app ? vindrel::g_app->StateJson() : "null";
    return text.c_str();
}

// The scene dump as JSON text (valid until the next call).
EMSCRIPTEN_KEEPALIVE const char* vindrel_scene_json() {
    static std::string text;
    text = vindrel::g_app ? vindrel::g_app->SceneJson() : "null";
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE void vindrel_page_hide() {
    if (vindrel::g_app) vindrel::g_app->OnPageHide();
}

}  // extern "C"

int main() {
    // Lives as long as the page: main returns at once and the animation frames go on.
    auto* app = new vindrel::WebApp();
    std::string error;
    if (!app->Init(error)) {
        vindrel::LogError("web: the game cannot start: " + error);
        vindrel::web_page_event("error", error.c_str());
        return 1;
    }
    vindrel::g_app = app;
    emscripten_request_animation_frame_loop(&vindrel::AnimationFrame, nullptr);
    return 0;
}
