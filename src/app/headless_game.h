// HeadlessGame: the game's scenes running on a HeadlessRunner with the real event system, SDK
// side (instant answers, stepped deterministically) and a given saved store, but no GL: for
// scenario tests and the stage validator. Pointer input goes through the real raycast.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/sdk_setup.h"
#include "engine/render/texture_library.h"
#include "engine/runner.h"
#include "engine/services.h"
#include "engine/settings.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_renderer.h"
#include "platform/pref_store.h"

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
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    World& world() { return runner_.world(); }
    HeadlessRunner& runner() { return runner_; }
    StageManager& stage();
    void LoadScene(const std::string& name);
    void Frame();
    void RunSeconds(double seconds);

    // World point -> window pixels (origin top-left).
    Vec2 ToWindow(Vec2 world);
    // A stroke through world points: down at the first, one move per frame along the path
    // over `seconds`, up at the last.
    void Stroke(const std::vector<Vec2>& worldPoints, double seconds = 0.5);
    void Tap(Vec2 worldPoint);
    // Clicks the object at a path of names (down and up at its centre).
    bool Click(const std::string& path);

  private:
    PrefStore& prefs_;
    Settings settings_;
    Services services_;
    std::unique_ptr<SdkSetup> sdk_;
    std::unique_ptr<ScopedServices> installed_;
    HeadlessRunner runner_;
    TextureLibrary textures_;
    EventSystem events_;
    std::unique_ptr<UiRenderer> ui_;
};

}  // namespace vindrel
