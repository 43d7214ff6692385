// The web build's entry: the game in a browser page, driven by the browser's animation frames.
//
// What the browser target hands the app host: the store in localStorage, the page's URL
// opener, haptics, device information, audio and online state, browser timers for the SDK side's answers,
// and the WebGL canvas as the window. Start-up never blocks the page: the current day's stage
// pictures are asked for first, then the art the first screen does not show (the data holds
// only what it shows; the texture library fills the rest in as it arrives), then the other
// days' pictures, nearest days first; the first scene loads once the day's pictures are in (or
// have failed), so day N never waits for anything else. From then on every animation frame is
// one host frame; a frame in which nothing changed draws nothing and the browser keeps the
// last image, and a hidden page runs no frame at all.
//
// The page (web/index.html) reads the game through three exported functions: the state dump
// (vindrel_state_json), the scene dump (vindrel_scene_json) and a flush when the page goes
// away (vindrel_page_hide). Query options: ?ads=instant|demo|fail:CODE (the substitute's mode),
// ?preserve=1 (a drawing buffer readable after the frame, for pixel tests) and
// ?from-notification=ID (opened as a tap on that kept reminder).
#include <emscripten.h>
#include <emscripten/html5.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "android_side/ads_mode.h"
#include "app/app_host.h"
#include "app/asset_root.h"
#include "app/scene_dump.h"
#include "backends/web/web_asset_fetcher.h"
#include "backends/web/web_local_notifications.h"
#include "backends/web/web_pref_store.h"
#include "backends/web/web_services.h"
#include "backends/web/web_timer_executor.h"
#include "backends/web/web_window.h"
#include "engine/log.h"
#include "engine/render/texture_library.h"
#include "engine/world.h"
#include "game/config/remote_config_data_store.h"
#include "game/foundation/cleared_stage_level.h"
#include "game/stage/stage_catalog.h"
#include "platform/read_file.h"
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

// The pictures the web build fetches after the start, with their sizes (web_stage.sh writes
// fetched.json); none when the file is missing or damaged (logged: each then loads as it is found).
std::vector<std::pair<std::string, IntSize>> ReadFetchedArt(const std::string& root) {
    std::vector<std::pair<std::string, IntSize>> art;
    std::string text;
    const bool read = ReadFile(root + "/fetched.json", text);
    nlohmann::json table = nlohmann::json::parse(text, nullptr, false);
    if (!read || table.is_discarded() || !table.is_object()) {
        LogError("web: no readable fetched.json; pictures that come later show as they are found");
        return art;
    }
    for (const auto& [path, size] : table.items()) {
        if (!size.is_array() || size.size() != 2 || !size[0].is_number_integer() ||
            !size[1].is_number_integer()) {
            LogError("web: fetched.json: bad size for " + path + "; skipped");
            continue;
        }
        art.push_back({path, {size[0].get<int>(), size[1].get<int>()}});
    }
    return art;
}

std::string QueryValue(const char* name) {
    char* text = web_query_value(name);
    std::string value = text ? text : "";
    std::free(text);
    return value;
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
    // The time one animation frame took (for the state dump's cost of a frame).
    void CountFrame(double ms) {
        frameMs_ = frames_ == 0 ? ms : frameMs_ * 0.95 + ms * 0.05;
        ++frames_;
    }

  private:
    void RequestPictures(int64_t level);
    // The saved cleared level as the game reads it (clamped, without the game's log line).
    int SavedClearedLevel() const {
        return std::clamp(store_->GetInt(ClearedStageLevel::KEY, ClearedStageLevel::defaultValue),
                          ClearedStageLevel::minValue, ClearedStageLevel::maxValue);
    }
    bool FirstPicturesSettled() const;

    web::ConsoleLogSink console_;
    LoggerSink sink_;
    SteadyClock pageClock_;  // since the page started, for the first pictures' timeout
    std::unique_ptr<web::WebPrefStore> store_;
    std::unique_ptr<web::WebLocalNotifications> notifications_;
    web::WebUrlOpener urlOpener_{&sink_};
    web::WebHaptics haptics_;
    web::WebDeviceInfo device_;
    std::unique_ptr<web::WebReachability> network_;
    std::unique_ptr<web::WebAudio> audio_;
    web::WebTimerExecutor executor_;
    std::unique_ptr<AppHost> host_;
    std::unique_ptr<web::WebAssetFetcher> fetcher_;
    std::vector<int> configuredStages_, shippedStages_;
    std::map<int, std::vector<std::string>> stagePictures_;  // by stage id: every file it shows

    // The files a stage shows (its pictures and their layers), fetched together.
    std::vector<std::string> StagePictures(int id) const {
        if (auto it = stagePictures_.find(id); it != stagePictures_.end()) return it->second;
        StageRecord bare;  // a record that did not load: its two pictures still
        bare.id = id;
        return StagePictureFiles(bare);
    }
    std::vector<std::string> firstPictures_;
    int watchedCleared_ = -1;
    double frameMs_ = 0;  // a running average of the animation frames' cost
    uint64_t frames_ = 0;
    web::WebWindow* window_ = nullptr;  // owned by the host
    bool hiding_ = false;               // the frame that handles the page being hidden
    bool started_ = false;
    bool firstFrameShown_ = false;
    bool gameFrameShown_ = false;
};

bool WebApp::Init(std::string& error) {
    Logger::Get().SetStderr(false);
    Logger::Get().AddSink(&console_);
    const std::string root = FindAssetRoot();  // the preloaded package and fetched pictures
    store_ = std::make_unique<web::WebPrefStore>([](std::string_view line) { LogError(line); });
    notifications_ =
        std::make_unique<web::WebLocalNotifications>([](std::string_view line) { LogError(line); });
    // ?from-notification=ID: the page opened as a tap on that kept reminder would open the app.
    if (const std::string id = QueryValue("from-notification"); !id.empty()) {
        char* end = nullptr;
        const long n = std::strtol(id.c_str(), &end, 10);
        if (*end == '\0' && n > 0 && n <= std::numeric_limits<int>::max())
            notifications_->OpenFrom(int(n));
        else
            LogError("web: from-notification=" + id + " is not a reminder id; a plain launch");
    }
    audio_ = std::make_unique<web::WebAudio>(&sink_);
    // Before the host: the game asks it for the files it fetches only when needed.
    fetcher_ = std::make_unique<web::WebAssetFetcher>(ASSET_URL, root);
    network_ = std::make_unique<web::WebReachability>();

    HostOptions options;
    options.assetRoot = root;
    options.sdk.ads = QueryValue("ads");
    options.sdk.executor = &executor_;
    if (std::string bad; !options.sdk.ads.empty() && !ParseAdsMode(options.sdk.ads, &bad)) {
        LogError("web: " + bad + "; using the default advertisement mode");
        options.sdk.ads.clear();
    }
    host_ = std::make_unique<AppHost>(HostServices{.prefs = store_.get(),
                                                   .urlOpener = &urlOpener_,
                                                   .haptics = &haptics_,
                                                   .device = &device_,
                                                   .audio = audio_.get(),
                                                   .assetFetch = fetcher_.get(),
                                                   .notifications = notifications_.get(),
                                                   .reachability = network_.get()},
                                      std::move(options));
    if (!host_->sdk()) LogError("web: " + host_->sdkError());

    // The pictures first, so they arrive while the WebGL context and the font are set up.
    // The days follow the shipped remote stage list, as the configuration store will.
    configuredStages_ = RemoteConfigDataStore::StageIdListAfter(host_->remoteConfig().values());
    if (!ReadStageIndex(root, shippedStages_, error)) return false;  // nothing to play
    for (const StageRecord& record : LoadStageCatalog(root))
        stagePictures_[record.id] = StagePictureFiles(record);
    // The days' stages by the stage flow's own rule, over the shipped stages.
    const int64_t level = int64_t(SavedClearedLevel()) + 1;
    firstPictures_ = StagePictures(StageIdForLevel(level, configuredStages_, shippedStages_));
    for (const std::string& path : firstPictures_) fetcher_->Request(path, true);
    // The art the first screen does not show comes next, before the other days' pictures (and
    // at once when the game scene loads it, see ExpectLater below).
    const std::vector<std::pair<std::string, IntSize>> fetchedArt = ReadFetchedArt(root);
    for (const auto& [path, size] : fetchedArt)
        if (path.rfind("stages/", 0) != 0) fetcher_->Request(path);
    // Then every other stage, in the order of the days from the current one on.
    std::set<int> queued;
    for (int64_t l = level; l <= level + int64_t(configuredStages_.size()); ++l) {
        int id = StageIdForLevel(l, configuredStages_, shippedStages_);
        if (queued.insert(id).second)
            for (const std::string& path : StagePictures(id)) fetcher_->Request(path);
    }
    for (int id : shippedStages_)
        if (queued.insert(id).second)
            for (const std::string& path : StagePictures(id)) fetcher_->Request(path);
    watchedCleared_ = int(level - 1);

    web::WebWindowOptions windowOptions;
    windowOptions.preserveDrawingBuffer = QueryValue("preserve") == "1";
    std::unique_ptr<web::WebWindow> window = web::WebWindow::Create(windowOptions, &sink_, error);
    if (!window) return false;
    window->SetVisibilityHandler([this](bool hidden) { OnVisibility(hidden); });
    window->SetContextLostHandler([this] { store_->Flush(); });
    web_watch_page_exit();
    window_ = window.get();
    host_->Open(std::move(window));
    // Art loaded before it has arrived shows once it does.
    for (const auto& [path, size] : fetchedArt) host_->textures()->ExpectLater(path, size);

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
        for (const std::string& path : StagePictures(StageIdForLevel(l, configuredStages_, shippedStages_)))
            fetcher_->Request(path, true);
}

bool WebApp::Frame() {
    World& world = host_->world();
    // A hidden page is a paused game, as on a phone: nothing runs or draws, even where the
    // browser keeps calling (OnVisibility has run the frame that pauses it).
    if (window_ && window_->Hidden() && !hiding_) return true;
    if (!started_) {
        if (!FirstPicturesSettled() && pageClock_.Now() < FIRST_PICTURES_TIMEOUT) return true;
        started_ = true;
        world.LoadSceneNow(FIRST_SCENE);
        if (host_->sdk()) host_->sdk()->AttachAdCard(world);  // the demo ads are drawn over the game
    }
    if (host_->Frame()) {
        if (!firstFrameShown_) {
            firstFrameShown_ = true;
            web_page_event("first-frame", world.activeSceneName().c_str());
        }
        if (!gameFrameShown_ && world.activeSceneName() == "GameScene") {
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
    if (!host_->Running()) {
        store_->Flush();
        return false;
    }
    return true;
}

void WebApp::OnVisibility(bool hidden) {
    // A hidden page may get no animation frame for a long time: handle the pause now, so the
    // game's pause handlers run and the store commits while the page can still write.
    if (hidden && started_) {
        hiding_ = true;
        Frame();
        hiding_ = false;
    }
    if (hidden) store_->Flush();
}

std::string WebApp::StateJson() {
    if (!host_) return "null";
    nlohmann::json state = host_->StateJson();
    state["started"] = started_;
    state["page"] = {{"frames", frames_}, {"frameMs", frameMs_}};
    return DumpText(state);
}

std::string WebApp::SceneJson() {
    return host_ ? DumpText(SceneDumpJson(host_->world())) : "null";
}

WebApp* g_app = nullptr;

EM_BOOL AnimationFrame(double, void*) {
    const double start = emscripten_get_now();
    const bool more = g_app->Frame();
    g_app->CountFrame(emscripten_get_now() - start);
    return more ? EM_TRUE : EM_FALSE;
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
