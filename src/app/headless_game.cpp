#include "app/headless_game.h"

#include <cmath>

#include "app/sdk_setup.h"
#include "engine/log.h"
#include "game/stage/stage_manager.h"
#include "scenes/scenes.h"

namespace vindrel {

namespace {
SdkSetupOptions AdsOnly(const std::string& ads) {
    SdkSetupOptions options;
    options.ads = ads;
    return options;
}
}  // namespace

HeadlessGame::HeadlessGame(PrefStore& prefs, const std::string& assetRoot, const std::string& ads,
                           RenderDevice* device)
    : HeadlessGame(prefs, assetRoot, AdsOnly(ads), device) {}

HeadlessGame::HeadlessGame(PrefStore& prefs, const std::string& assetRoot, SdkSetupOptions options,
                           RenderDevice* device)
    : prefs_(prefs),
      settings_(Settings::FromFile(assetRoot + "/settings.json")),
      runner_(1.0f / 60.0f),
      textures_(runner_.world(), device, assetRoot),
      events_(runner_.world()) {
    if (device)
        ui_ = std::make_unique<UiRenderer>(runner_.world(), *device, assetRoot + "/fonts/ui_font.json");
    services_.prefs = &prefs_;
    services_.settings = &settings_;
    options.headless = true;
    if (options.settingsPath.empty()) options.settingsPath = assetRoot + "/sdk_settings.json";
    options.deterministic = true;
    std::string error;
    sdk_ = SetUpSdk(options, prefs_, services_, error);
    if (!sdk_) LogError("HeadlessGame: " + error);
    installed_ = std::make_unique<ScopedServices>(services_);
    runner_.world().AddSystem(&events_);
    RegisterScenes(runner_.world());
}

HeadlessGame::~HeadlessGame() {
    runner_.world().RemoveSystem(&events_);
    ui_.reset();
}

StageManager& HeadlessGame::stage() {
    return *StageManager::Singleton;
}

void HeadlessGame::LoadScene(const std::string& name) {
    world().LoadSceneNow(name);
    Frame();
}

void HeadlessGame::Frame() {
    runner_.Frame();
    if (sdk_) sdk_->Step(runner_.frameTime());
}

void HeadlessGame::RunSeconds(double seconds) {
    int frames = int(std::ceil(seconds / runner_.frameTime() - 1e-6));
    for (int i = 0; i < frames; ++i) Frame();
}

Vec2 HeadlessGame::ToWindow(Vec2 p) {
    return runner_.world().WorldToWindow(p);
}

void HeadlessGame::Stroke(const std::vector<Vec2>& points, double seconds) {
    if (points.empty()) return;
    std::vector<float> lengths{0};
    for (size_t i = 1; i < points.size(); ++i)
        lengths.push_back(lengths.back() + Vec2::Distance(points[i - 1], points[i]));
    auto along = [&](float f) {
        float goal = f * lengths.back();
        for (size_t i = 1; i < points.size(); ++i)
            if (goal <= lengths[i] && lengths[i] > lengths[i - 1])
                return Lerp(points[i - 1], points[i],
                            (goal - lengths[i - 1]) / (lengths[i] - lengths[i - 1]));
        return points.back();
    };
    runner_.PointerDown(ToWindow(points.front()));
    Frame();
    int frames = std::max(1, int(std::lround(seconds / runner_.frameTime())));
    for (int i = 1; i <= frames; ++i) {
        runner_.PointerMove(ToWindow(along(float(i) / float(frames))));
        Frame();
    }
    runner_.PointerUp(ToWindow(points.back()));
    Frame();
}

void HeadlessGame::Tap(Vec2 p) {
    runner_.PointerDown(ToWindow(p));
    runner_.PointerUp(ToWindow(p));
    Frame();
}

bool HeadlessGame::Click(const std::string& path) {
    GameObject* object = world().FindObject(path);
    if (!object) return false;
    Vec2 centre = object->transform().TransformPoint(Vec3(object->transform().rect().center())).xy();
    Tap(centre);
    return true;
}

}  // namespace vindrel
