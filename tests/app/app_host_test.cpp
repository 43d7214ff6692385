// The app host: the window's events and presenting, where the SDK's step sits in the frame,
// and which services it installs.
#include "app/app_host.h"

#include <gtest/gtest.h>

#include "backends/headless/headless_window.h"
#include "engine/audio/sound_system.h"
#include "engine/log.h"
#include "engine/world.h"
#include "game/ads/max_manager.h"
#include "game/ads/zorva_sdk_manager.h"
#include "game/sdk/loom.h"
#include "platform/audio_output.h"
#include "platform/memory_pref_store.h"
#include "support/paths.h"

namespace vindrel {
namespace {

HostOptions Headless(std::string ads = "instant") {
    HostOptions options;
    options.assetRoot = test::ASSETS;
    options.sdk.ads = std::move(ads);
    options.sdk.headless = true;
    options.sdk.deterministic = true;
    options.manualClock = true;
    return options;
}

struct AppHostTest : ::testing::Test {
    LogCapture log;
    MemoryPrefStore prefs;
};

TEST_F(AppHostTest, PresentsOnlyFramesThatDrewAndTakesTheWindowsResize) {
    AppHost host(HostServices{.prefs = &prefs}, Headless());
    std::string error;
    auto window = headless::HeadlessWindow::Create({}, nullptr, error);
    ASSERT_TRUE(window) << error;
    headless::HeadlessWindow& screen = *window;
    host.Open(std::move(window));
    struct Step {
        const char* what;
        int resizeTo[2];  // {0, 0}: none
        bool drew;
        int presented;
        Rect viewport;
    };
    for (const Step& s : {Step{"first frame", {0, 0}, true, 1, {0, 0, 540, 960}},
                          Step{"nothing changed", {0, 0}, false, 1, {0, 0, 540, 960}},
                          Step{"wider window", {1080, 960}, true, 2, {270, 0, 540, 960}},
                          Step{"still again", {0, 0}, false, 2, {270, 0, 540, 960}},
                          Step{"taller window", {540, 1200}, true, 3, {0, 120, 540, 960}}}) {
        SCOPED_TRACE(s.what);
        if (s.resizeTo[0]) {
            ASSERT_TRUE(screen.Resize(s.resizeTo[0], s.resizeTo[1]));
        }
        host.AdvanceClock(1.0 / 60);
        EXPECT_EQ(host.Frame(), s.drew);
        EXPECT_EQ(screen.PresentedFrames(), s.presented);
        EXPECT_EQ(host.StateJson()["render"]["framesDrawn"], s.presented);  // the renderer's totals
        EXPECT_EQ(host.world().viewport(), s.viewport);
        EXPECT_TRUE(host.Running());
    }
    screen.PushEvent({PlatformEventType::Quit});
    host.Frame();
    EXPECT_FALSE(host.Running());
}

// The side's answers arrive at the end of a frame and run in the next one, from the main-thread
// queue: the frame that delivers an answer ends with it still queued.
TEST_F(AppHostTest, TheSdkAnswersAtTheEndOfTheFrameAndTheGameRunsItAtTheNext) {
    AppHost host(HostServices{.prefs = &prefs}, Headless());
    host.Open();
    World& world = host.world();
    world.CreateObject("MaxManager").AddComponent<MaxManager>();
    host.Frame();
    int closedAtFrame = -1;
    ZorvaSDKManager::Instance(world)->PlayInterstitialAd("stage_over",
                                                         [&] { closedAtFrame = world.time().frameCount; });
    int queuedAtEndOf = -1;
    for (int i = 0; i < 30 && closedAtFrame < 0; ++i) {
        host.AdvanceClock(1.0 / 60);
        host.Frame();
        if (closedAtFrame < 0 && Loom::PendingCount(world) > 0 && queuedAtEndOf < 0)
            queuedAtEndOf = world.time().frameCount;
    }
    ASSERT_GE(queuedAtEndOf, 0) << "no answer was ever left queued at a frame's end";
    EXPECT_EQ(closedAtFrame, queuedAtEndOf + 1);
}

// The World's audio pause is the host's sound system, which plays on the target's device
// when it brings one (and pauses it with the game), not on the SDK side's stand-in.
TEST_F(AppHostTest, InstallsTheTargetsServicesAndTheirAudioOverTheStandIn) {
    struct Audio final : AudioOutput {
        bool paused_ = false, pulled = false;
        void SetPaused(bool p) override { paused_ = p; }
        bool paused() const override { return paused_; }
        bool Start(Fill) override { return pulled = true; }
        void Stop() override {}
    };
    for (bool given : {true, false}) {
        SCOPED_TRACE(given ? "the target's audio" : "no audio of the target's");
        Audio own;
        {
            AppHost host(HostServices{.prefs = &prefs, .audio = given ? &own : nullptr}, Headless());
            EXPECT_EQ(World::Current(), &host.world());
            EXPECT_EQ(CurrentServices().prefs, &prefs);
            EXPECT_TRUE(CurrentServices().settings);
            EXPECT_TRUE(CurrentServices().java);  // the SDK side's runtime
            ASSERT_TRUE(CurrentServices().audio);
            EXPECT_EQ(CurrentServices().sound, &host.sound());
            EXPECT_EQ(own.pulled, given);
            CurrentServices().audio->SetPaused(true);
            EXPECT_EQ(own.paused_, given);
            EXPECT_TRUE(host.sound().mixer().paused());
        }
        EXPECT_EQ(World::Current(), nullptr);  // the services went with the host's World
    }
}

TEST_F(AppHostTest, ABadSdkChoiceLeavesAGameWithoutAnSdk) {
    AppHost host(HostServices{.prefs = &prefs}, Headless("fail:12"));
    EXPECT_FALSE(host.sdk());
    EXPECT_NE(host.sdkError().find("57, 58 or 59"), std::string::npos) << host.sdkError();
    host.Open();
    host.world().LoadSceneNow("GameScene");
    for (int i = 0; i < 5; ++i) {
        host.AdvanceClock(1.0 / 60);
        host.Frame();
    }
    EXPECT_EQ(host.StateJson()["scene"], "GameScene");
    EXPECT_EQ(host.StateJson()["sdk"]["sdk"], "none");
}

}  // namespace
}  // namespace vindrel
