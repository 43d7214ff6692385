/*
 * Runs the game one fixed time step per call, for callers that script its input. The constructors
 * all end in one host, built from the caller's services with the gaps filled in and then opened.
 * Pointer calls only queue events on the world, and Frame moves the clock and then runs the host
 * so that the queued input takes effect. Stroke, Tap and Click are built from those two steps and
 * run their own frames.
 */
#include "app/headless_game.h"

#include <cmath>

#include "engine/log.h"
#include "engine/services.h"
#include "engine/world.h"
#include "game/foundation/pref_keys.h"
#include "game/stage/stage_manager.h"
#include "platform/pref_store.h"
#include "platform/window.h"

namespace vindrel {

namespace {

// The flags set here win over whatever the caller put in `sdk`; its other settings pass through
// unchanged.
HostOptions HeadlessOptions(const std::string& assetRoot, SdkSetupOptions sdk) {
    HostOptions options;
    options.assetRoot = assetRoot;
    options.sdk = std::move(sdk);
    options.sdk.headless = true;
    options.sdk.deterministic = true;
    options.manualClock = true;
    return options;
}

}  // namespace

HeadlessGame::HeadlessGame(PrefStore& prefs, const std::string& assetRoot, const std::string& ads,
                           RenderDevice* device)
    : HeadlessGame(prefs, assetRoot, SdkSetupOptions{.ads = ads}, device) {}

HeadlessGame::HeadlessGame(PrefStore& prefs, const std::string& assetRoot, SdkSetupOptions sdk,
                           RenderDevice* device)
    : HeadlessGame(HostServices{.prefs = &prefs}, assetRoot, std::move(sdk), device) {}

HeadlessGame::HeadlessGame(HostServices services, const std::string& assetRoot, SdkSetupOptions sdk,
                           RenderDevice* device)
    : host_(WithDefaults(services), HeadlessOptions(assetRoot, std::move(sdk))) {
    if (!host_.sdk()) LogError("HeadlessGame: " + host_.sdkError());
    host_.Open(device);
}

HeadlessGame::HeadlessGame(PrefStore& prefs, const std::string& assetRoot, std::unique_ptr<Window> window)
    : host_(WithDefaults(HostServices{.prefs = &prefs}), HeadlessOptions(assetRoot, {.ads = "instant"})) {
    if (!host_.sdk()) LogError("HeadlessGame: " + host_.sdkError());
    host_.Open(std::move(window));
}

// Runs while host_ is being initialised and hands out addresses of members, so those members must
// stay declared before host_: they are then built before it and destroyed after it. A null `prefs`
// is not filled in.
HostServices HeadlessGame::WithDefaults(HostServices services) {
    if (!services.urlOpener) services.urlOpener = &urlOpener_;
    if (!services.haptics) services.haptics = &haptics_;
    if (!services.device) services.device = &deviceInfo_;
    if (!services.notifications) services.notifications = &notifications_;
    if (!services.reachability) services.reachability = &network_;
    return services;
}

StageManager& HeadlessGame::stage() {
    return *StageManager::Singleton;
}

void HeadlessGame::LoadScene(const std::string& name) {
    PrefStore& prefs = Prefs(world());
    // A stored answer of whatever value is left alone. Ask writes nothing, so it does not remove a
    // consent that is already stored.
    if (consent_ == Consent::Given && !prefs.HasKey(PrefKeys::GDPR_OK)) prefs.SetInt(PrefKeys::GDPR_OK, 0);
    world().LoadSceneNow(name);
    Frame();
}

void HeadlessGame::Frame() {
    host_.AdvanceClock(FRAME_TIME);
    host_.Frame();
}

void HeadlessGame::RunSeconds(double seconds) {
    // Rounds up to whole frames: 0.02 s is 1.2 frames and runs 2. The small margin keeps a
    // rounding error just above a whole number from adding a frame. Zero or negative time runs
    // none.
    int frames = int(std::ceil(seconds / FRAME_TIME - 1e-6));
    for (int i = 0; i < frames; ++i) Frame();
}

void HeadlessGame::PointerDown(Vec2 w, int id) {
    world().PushEvent({PlatformEventType::PointerDown, id, w.x, w.y});
}

void HeadlessGame::PointerMove(Vec2 w, int id) {
    world().PushEvent({PlatformEventType::PointerMove, id, w.x, w.y});
}

void HeadlessGame::PointerUp(Vec2 w, int id) {
    world().PushEvent({PlatformEventType::PointerUp, id, w.x, w.y});
}

Vec2 HeadlessGame::ToWindow(Vec2 p) {
    return world().WorldToWindow(p);
}

void HeadlessGame::Stroke(const std::vector<Vec2>& points, double seconds) {
    if (points.empty()) return;
    // Path length from the first point to each point: (0,0), (3,0), (3,4) give 0, 3, 7.
    std::vector<float> lengths{0};
    for (size_t i = 1; i < points.size(); ++i)
        lengths.push_back(lengths.back() + Vec2::Distance(points[i - 1], points[i]));
    // Maps a fraction of the whole length to a point, so the speed is even whatever the spacing of
    // the points. In the example above 0.5 is length 3.5, an eighth into the second leg: (3,0.5).
    // Legs of no length are skipped, which avoids dividing by zero.
    auto along = [&](float f) {
        float goal = f * lengths.back();
        for (size_t i = 1; i < points.size(); ++i)
            if (goal <= lengths[i] && lengths[i] > lengths[i - 1])
                return Lerp(points[i - 1], points[i],
                            (goal - lengths[i - 1]) / (lengths[i] - lengths[i - 1]));
        return points.back();
    };
    PointerDown(ToWindow(points.front()));
    Frame();
    // At least one move is sent, even for zero seconds. The default half second gives 30 moves,
    // and 32 frames with those for down and up.
    int frames = std::max(1, int(std::lround(seconds / FRAME_TIME)));
    for (int i = 1; i <= frames; ++i) {
        PointerMove(ToWindow(along(float(i) / float(frames))));
        Frame();
    }
    PointerUp(ToWindow(points.back()));
    Frame();
}

void HeadlessGame::Tap(Vec2 p) {
    // Both events are queued before the single frame, so the game gets press and release in the
    // same frame.
    PointerDown(ToWindow(p));
    PointerUp(ToWindow(p));
    Frame();
}

bool HeadlessGame::Click(const std::string& path) {
    GameObject* object = world().FindObject(path);
    if (!object) return false;
    // The rectangle's centre is in the object's own space and has to be taken to world space for
    // Tap. True means that the tap was sent, not that this object received it.
    Vec2 centre = object->transform().TransformPoint(Vec3(object->transform().rect().center())).xy();
    Tap(centre);
    return true;
}

}  // namespace vindrel
