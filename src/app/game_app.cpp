#include "app/game_app.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "app/app_host.h"
#include "app/asset_root.h"
#include "app/replay.h"
#include "app/scene_dump.h"
#include "backends/headless/data_dir.h"
#include "backends/headless/data_dir_lock.h"
#include "backends/headless/headless_audio.h"
#include "backends/headless/headless_haptics.h"
#include "backends/headless/headless_reachability.h"
#include "backends/headless/headless_window.h"
#include "backends/headless/logging_url_opener.h"
#include "backends/headless/png_writer.h"
#include "backends/headless/posix_device_info.h"
#include "backends/headless/sqlite_local_notifications.h"
#include "backends/headless/sqlite_pref_store.h"
#include "engine/log.h"
#include "engine/ui/ui_renderer.h"
#include "engine/world.h"
#include "game/stage/automation.h"
#include "game/stage/stage_catalog.h"
#include "platform/window.h"
#include "scenes/scenes.h"
#ifdef VINDREL_HAS_DESKTOP
#include "backends/desktop/interface_reachability.h"
#include "backends/desktop/sdl_audio_output.h"
#include "backends/desktop/sdl_window.h"
#include "backends/desktop/xdg_url_opener.h"
#endif

namespace vindrel {

namespace {

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

bool WriteText(const std::string& what, const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    if (!out) LogError(what + ": cannot write " + path);
    return bool(out);
}

// Where a replay's output event writes: inside `outDir`, its folders made as needed. The parser
// keeps files relative and free of ".."; a symbolic link on the way (in the folder the replay
// came with) could still lead elsewhere, so such a file is refused: "" and a log line, which
// the writers report as an output that could not be written.
std::string ReplayOutputPath(const std::string& outDir, const std::string& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(outDir, ec);
    const fs::path base = fs::weakly_canonical(outDir, ec);
    const fs::path path = fs::path(outDir) / file;
    const fs::path folder = fs::weakly_canonical(path.parent_path(), ec);
    const bool inside =
        !ec && std::mismatch(base.begin(), base.end(), folder.begin(), folder.end()).first == base.end();
    if (!inside || fs::is_symlink(path, ec)) {
        LogError("replay: " + file + " leads outside the output folder " + outDir +
                 " through a symbolic link; not written");
        return "";
    }
    fs::create_directories(path.parent_path(), ec);
    return path.string();
}

bool Screenshot(RenderDevice& device, IntSize size, const std::string& path) {
    std::vector<uint8_t> rgba;
    std::string error;
    if (!device.ReadPixels(SCREEN_TARGET, {0, 0, size.width, size.height}, rgba) ||
        !headless::WritePngBottomUp(path, size.width, size.height, rgba.data(), error)) {
        LogError("screenshot: cannot write " + path + (error.empty() ? "" : ": " + error));
        return false;
    }
    return true;
}

}  // namespace

int RunGame(const Options& o) {
    if (!o.logFile.empty() && !Logger::Get().SetFile(o.logFile)) {
        std::fprintf(stderr, "vindrel: cannot open log file %s\n", o.logFile.c_str());
        return 2;
    }
    std::vector<ReplayEvent> replayEvents;
    std::string outDir = o.outDir;
    if (!o.replayFile.empty()) {
        std::error_code ec;
        if (std::filesystem::is_directory(o.replayFile, ec)) {
            std::fprintf(stderr, "vindrel: --replay %s is a folder; it wants a replay file (JSON Lines)\n",
                         o.replayFile.c_str());
            return 2;
        }
        std::ifstream in(o.replayFile, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "vindrel: cannot read replay %s\n", o.replayFile.c_str());
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        if (!ParseReplay(text.str(), replayEvents, error)) {
            std::fprintf(stderr, "vindrel: %s\n", error.c_str());
            return 2;
        }
        // A replay writes only inside the folder the command line names, by default its own.
        if (outDir.empty()) outDir = std::filesystem::path(o.replayFile).parent_path().string();
        if (outDir.empty()) outDir = ".";
    }
    bool headlessRun = o.headless;
    if (!headlessRun && !HasDisplay()) {
        std::fprintf(stderr,
                     "vindrel: no display here (DISPLAY is not set), so there is no window to play in.\n"
                     "Run it with --headless for an offscreen run (see --help), or with --web to play in a "
                     "browser.\n");
        return 1;
    }

    std::string assetRoot = FindAssetRoot();
    std::vector<int> stageIds;
    std::string stageProblem;
    if (!ReadStageIndex(assetRoot, stageIds, stageProblem)) {
        // A broken install: say so and stop, rather than open a game with no day to play.
        LogError("vindrel: cannot start, there is nothing to play: " + stageProblem);
        return 1;
    }
    std::string dataDir = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
    // One game per data folder: two would each save their own progress over the other's.
    std::string lockError;
    EnsureDirectory(dataDir, nullptr);  // a folder that cannot be made is the store's to report
    DataDirLock::Outcome locked;
    const std::unique_ptr<DataDirLock> lock = DataDirLock::Acquire(dataDir, locked, lockError);
    if (locked == DataDirLock::Outcome::HeldByOther) {
        LogError("vindrel: cannot start: " + lockError +
                 "; two games on one data folder would overwrite each other's progress (close the other "
                 "one, or give this one its own --data-dir)");
        return 1;
    }
    if (locked == DataDirLock::Outcome::Unavailable)
        LogWarning("vindrel: " + lockError + "; going on without the data folder's lock");
    SqlitePrefStore store(dataDir, [](std::string_view line) { LogError(line); });
    // The reminders live in the store's file, which the store has opened (and repaired) first.
    SqliteLocalNotifications notifications(dataDir, [](std::string_view line) { LogError(line); });
    if (o.fromNotification > 0) notifications.OpenFrom(o.fromNotification);
    // The two targets of the command line. Desktop: an SDL window, the desktop's URL opener, its
    // network interfaces and wall-clock time. Headless: an EGL offscreen window, logged URLs, the
    // network it is told (--network, the replay's network events) and a fixed frame time. Both
    // log the haptic ticks (no vibrator) and describe the machine for the feedback mail.
    // Sound: the desktop's audio device; headless, the sounds that would play are logged.
    LoggerSink sink;
    HeadlessAudio headlessAudio(&sink);
    LoggingUrlOpener loggingOpener(&sink);
    HeadlessHaptics haptics(&sink);
    PosixDeviceInfo deviceInfo;
    HeadlessReachability toldNetwork(o.network != "offline");
    HostServices services{.prefs = &store,
                          .urlOpener = &loggingOpener,
                          .haptics = &haptics,
                          .device = &deviceInfo,
                          .audio = &headlessAudio,
                          .notifications = &notifications,
                          .reachability = &toldNetwork};
#ifdef VINDREL_HAS_DESKTOP
    desktop::XdgUrlOpener desktopOpener;
    desktop::InterfaceReachability desktopNetwork;
    desktop::SdlAudioOutput desktopAudio(&sink);
    if (!headlessRun) {
        services.urlOpener = &desktopOpener;
        services.audio = &desktopAudio;
        if (o.network.empty()) services.reachability = &desktopNetwork;
    }
#endif
    HostOptions options;
    options.assetRoot = assetRoot;
    options.sdk.ads = o.ads;
    options.sdk.sdkNone = o.sdkNone;
    options.remoteConfig = o.remoteConfig;
    options.sdk.headless = headlessRun;
    // Headless runs are the same every time, unless asked to answer on the side's real thread.
    options.sdk.deterministic = headlessRun && !o.sdkThread;
    options.manualClock = headlessRun;
    const std::string scene = o.scene.empty() ? FIRST_SCENE : o.scene;
    options.firstScene = scene;
    if (headlessRun) options.firstWindowSize = {o.width, o.height};
    AppHost host(services, std::move(options));
    if (!host.sdk()) {
        std::fprintf(stderr, "vindrel: %s\n", host.sdkError().c_str());
        return 2;
    }

    WindowConfig config;
    config.width = o.width;
    config.height = o.height;
    std::unique_ptr<Window> window;
    std::string error;
    if (headlessRun) {
        window = headless::HeadlessWindow::Create(config, &sink, error);
    } else {
#ifdef VINDREL_HAS_DESKTOP
        window = desktop::SdlWindow::Create(config, &sink, error);
#else
        error = "this build has no desktop window";
#endif
    }
    if (!window) {
        std::fprintf(stderr, "vindrel: cannot open a %s window: %s\n", headlessRun ? "headless" : "desktop",
                     error.c_str());
        return 1;
    }
    host.Open(std::move(window));
    World& world = host.world();
    if (!world.HasScene(scene)) {
        std::fprintf(stderr, "vindrel: no scene named %s\n", scene.c_str());
        return 2;
    }
    world.LoadSceneNow(scene);
    // The demo ads are drawn over the game when played (or asked for by name headless).
    if (!headlessRun || o.ads == "demo") host.sdk()->AttachAdCard(world);

    // Screenshots read the frame just drawn, before it is presented. Any output that cannot be
    // written fails the run (after the run, so the others are still written).
    bool outputFailed = false;
    std::vector<std::string> pendingShots;
    world.AddPhaseHook(FramePhase::Render, [&] {
        for (const std::string& shot : pendingShots)
            outputFailed |= !Screenshot(host.window()->Device(), host.window()->DrawableSize(), shot);
        pendingShots.clear();
    });
    ReplayPlayer replay(std::move(replayEvents));
    ReplayHost replayHost;
    replayHost.pointer = [&](int type, Vec2 at) {
        static constexpr PlatformEventType types[] = {
            PlatformEventType::PointerDown, PlatformEventType::PointerMove, PlatformEventType::PointerUp};
        world.PushEvent({types[type], 0, at.x, at.y});
    };
    replayHost.locate = [&](const std::string& target, Vec2& at) {
        GameObject* object = world.FindObject(target);
        if (!object) {
            LogError("replay: no object " + target);
            return false;
        }
        Rect r = object->transform().rect();
        at = world.WorldToWindow(object->transform().TransformPoint(Vec3(r.center())).xy());
        return true;
    };
    replayHost.answerLine = [&] {
        std::vector<Vec2> out;
        for (Vec2 p : CurrentAnswerLine(world)) out.push_back(world.WorldToWindow(p));
        return out;
    };
    replayHost.pause = [&](bool paused) {
        world.PushEvent({paused ? PlatformEventType::Pause : PlatformEventType::Resume});
    };
    replayHost.network = [&](bool online) {
        Log(std::string("replay: the network goes ") + (online ? "online" : "offline"));
        toldNetwork.SetOnline(online);
    };
    replayHost.screenshot = [&](const std::string& file) {
        host.ui()->Invalidate();
        pendingShots.push_back(ReplayOutputPath(outDir, file));
    };
    replayHost.dumpState = [&](const std::string& file) {
        outputFailed |=
            !WriteText("dump-state", ReplayOutputPath(outDir, file), DumpText(host.StateJson(), 2));
    };
    replayHost.quit = [&] { world.RequestQuit(); };

    // The replay's clock and the run's end count from the first frame of the scene played: the
    // game scene (which the loading scene hands over to), or the scene asked for.
    const std::string playedScene = scene == FIRST_SCENE ? "GameScene" : scene;
    double gameStart = -1;
    int frame = 0;
    const double endAfter = replay.EndTime() + 2.0;
    while (host.Running()) {
        if (o.frames >= 0 && frame >= o.frames) break;
        if (headlessRun) {
            double frameTime = world.time().unscaledTime + o.fixedDt;
            if (gameStart < 0 && world.activeSceneName() == playedScene) gameStart = frameTime;
            double now = gameStart < 0 ? -1 : frameTime - gameStart;
            if (now >= 0) replay.Step(now, replayHost);
            if (o.frames < 0 && now >= endAfter) break;
            host.AdvanceClock(o.fixedDt);
        }
        const bool drew = host.Frame();
        ++frame;
        if (!drew && !headlessRun) std::this_thread::sleep_for(std::chrono::milliseconds(4));  // idle
    }
    // Closing the window is how a player leaves the desktop game: like a phone's app, it goes to
    // the background first (the reminders are scheduled, the store commits). Headless runs end
    // as their replay says.
    if (!headlessRun && !world.paused()) {
        world.PushEvent({PlatformEventType::Pause});
        host.Frame();
    }
    if (!o.screenshot.empty())
        outputFailed |= !Screenshot(host.window()->Device(), host.window()->DrawableSize(), o.screenshot);
    if (!o.dumpState.empty())
        outputFailed |= !WriteText("dump-state", o.dumpState, DumpText(host.StateJson(), 2));
    if (!o.dumpScene.empty())
        outputFailed |= !WriteText("dump-scene", o.dumpScene, DumpText(SceneDumpJson(world), 2));
    store.Save();
    if (outputFailed) {
        LogError("vindrel: an output of this run could not be written (see above)");
        return 1;
    }
    return 0;
}

}  // namespace vindrel
