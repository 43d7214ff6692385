#include "app/game_app.h"

#include <cstdio>
#include <memory>

#include "backends/headless/data_dir.h"
#include "backends/headless/sqlite_pref_store.h"
#include "engine/log.h"
#include "engine/services.h"
#include "engine/world.h"
#include "scenes/scenes.h"

namespace vindrel {

namespace {

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

int RunHeadless(const Options& o, World& world, ManualClock& clock) {
    int frames = o.frames >= 0 ? o.frames : int(2.0 / o.fixedDt);
    for (int i = 0; i < frames && !world.quitRequested(); ++i) {
        clock.Advance(o.fixedDt);
        world.Frame();
    }
    return 0;
}

}  // namespace

int RunGame(const Options& o) {
    if (!o.logFile.empty() && !Logger::Get().SetFile(o.logFile)) {
        std::fprintf(stderr, "vindrel: cannot open log file %s\n", o.logFile.c_str());
        return 2;
    }
    std::string dir = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
    SqlitePrefStore store(dir, [](std::string_view line) { LogError(line); });
    Services services;
    services.prefs = &store;
    ScopedServices installed(services);

    bool headless = o.headless;
    if (!headless && !HasDisplay()) {
        std::fprintf(stderr,
                     "vindrel: no display here (DISPLAY is not set), so there is no window to play in.\n"
                     "Run with --headless for an offscreen run.\n");
        return 1;
    }
    if (!headless) {
        std::fprintf(stderr, "vindrel: the desktop window is not built yet; running headless instead.\n");
        headless = true;
    }

    ManualClock clock;
    World world(clock);
    world.SetWindowSize(o.width, o.height);
    RegisterScenes(world);
    std::string scene = o.scene.empty() ? FIRST_SCENE : o.scene;
    if (!world.HasScene(scene)) {
        std::fprintf(stderr, "vindrel: no scene named %s\n", scene.c_str());
        return 2;
    }
    world.LoadSceneNow(scene);
    int code = RunHeadless(o, world, clock);
    Log("vindrel: ran " + std::to_string(world.time().frameCount) + " frames of scene " + world.activeSceneName());
    return code;
}

}  // namespace vindrel
