// The game's sounds on the real game scene, headless: what a day asks for (through the
// headless output's log), the sound switch gating every sound, the focus and background
// pauses silencing a real mix, and a sound that fails to load.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "app/headless_game.h"
#include "engine/audio/sound_system.h"
#include "engine/log.h"
#include "game/ads/audio_adaper.h"
#include "game/foundation/total_coin_observer.h"
#include "game/stage/automation.h"
#include "game/stage/stage_manager.h"
#include "platform/memory_pref_store.h"
#include "support/paths.h"
#include "support/recording_services.h"

namespace vindrel {
namespace {

namespace fs = std::filesystem;

bool Silent(const std::vector<float>& v) {
    return std::all_of(v.begin(), v.end(), [](float x) { return x == 0.0f; });
}

struct SoundFlowTest : ::testing::Test {
    MemoryPrefStore prefs;
    LogCapture log;
    test::RecordingAudio audio;  // outlives the game, which pulls from it
    std::unique_ptr<HeadlessGame> game;

    void Start(HostServices services = {}, const std::string& assets = test::ASSETS) {
        services.prefs = &prefs;
        game = std::make_unique<HeadlessGame>(services, assets);
        game->LoadScene("GameScene");
        Run(1.5);  // the sounds load over the first frames
    }
    // Frames of 1/60 s; each also pulls its 1/60 s of the mix from the recording device, as a
    // device at 48 kHz would, and keeps the loudest sample.
    void Run(double seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            game->Frame();
            for (float v : audio.Pull(800, 48000)) loudest = std::max(loudest, std::abs(v));
        }
    }
    float loudest = 0;
    int Plays(const std::string& line) { return log.Count(line); }
    int SoundLines() {
        int n = 0;
        for (const std::string& t : log.Texts())
            n += t.rfind("sound: play", 0) == 0 || t.rfind("sound: loop", 0) == 0;
        return n;
    }
    void Miss() {
        game->Stroke({{-300, -300}, {-280, -300}});
        game->Frame();
    }
    void SolveAndCollect() {
        game->Stroke(CurrentAnswerLine(game->world()));
        Run(1.2);
        ASSERT_TRUE(game->Click("Canvas/BtnNext"));
        Run(2.5);
    }
    int Coins() { return TotalCoinObserver::Singleton.In(game->world())->Coin.Value(); }
};

// A day played through: the tune starts with the scene, a wrong stroke gets the soft miss,
// the solved day its chime, the next button its tap, each of the ten coins its tick and the
// book's page its turn.
TEST_F(SoundFlowTest, ASolvedDayAsksForTheChimeAndACoinTickPerCoin) {
    Start();
    EXPECT_EQ(Plays("sound: loop bgm"), 1);
    Miss();
    EXPECT_EQ(Plays("sound: play miss"), 1);
    EXPECT_EQ(Plays("sound: play success"), 0);
    SolveAndCollect();
    EXPECT_EQ(Plays("sound: play success"), 1);
    EXPECT_EQ(Plays("sound: play tap"), 1);  // the next button
    EXPECT_EQ(Plays("sound: play coin"), StageManager::stageAddCoin);
    EXPECT_EQ(Plays("sound: play miss"), 1);
    EXPECT_EQ(Plays("sound: play page"), 1);
    EXPECT_EQ(game->stage().currentLevel(), 2);
    const nlohmann::json state = game->host().StateJson()["sound"];
    EXPECT_EQ(state["sounds"]["coin"]["plays"], StageManager::stageAddCoin);
    EXPECT_EQ(state["sounds"]["bgm"]["looping"], true);
}

// With the switch off nothing plays, the tune included; switched on in the settings, the tune
// starts; off again, it stops and the day's sounds stay silent.
TEST_F(SoundFlowTest, TheSoundSwitchOffPlaysNothing) {
    prefs.SetInt("SoundActive", 0);
    Start();
    Miss();
    SolveAndCollect();
    EXPECT_EQ(SoundLines(), 0);
    EXPECT_EQ(Coins(), StageManager::stageAddCoin);  // the day went on as usual

    ASSERT_TRUE(game->Click("Canvas/SettingsOpenBtn"));
    game->Frame();
    ASSERT_TRUE(game->Click("SoundToggle"));
    game->Frame();
    EXPECT_EQ(prefs.GetInt("SoundActive"), 1);
    EXPECT_EQ(Plays("sound: loop bgm"), 1);
    EXPECT_EQ(Plays("sound: play tap"), 1);  // the click that turned sound on
    ASSERT_TRUE(game->Click("SoundToggle"));
    game->Frame();
    EXPECT_EQ(Plays("sound: stop bgm"), 1);
    EXPECT_EQ(Plays("sound: play tap"), 1);  // the click that turned it off is silent
    ASSERT_TRUE(game->Click("SettingsCloseBtn"));
    game->Frame();
    Miss();
    EXPECT_EQ(Plays("sound: play miss"), 0);
    EXPECT_FALSE(game->host().sound().LoopOn("bgm"));
}

// On a device that is pulled, the mix carries the tune; the focus handler's pause (an
// advertisement) and the application's pause each silence it and pause the device, and
// sound comes back with the focus and the foreground.
TEST_F(SoundFlowTest, TheFocusAndTheBackgroundReallyPauseTheOutput) {
    Start({.audio = &audio});
    ASSERT_TRUE(game->host().sound().LoopOn("bgm"));
    EXPECT_FALSE(Silent(audio.Pull(4410, 48000)));
    AudioAdaper::Pause();
    EXPECT_TRUE(audio.paused_);
    EXPECT_TRUE(Silent(audio.Pull(4410, 48000)));
    AudioAdaper::Reset();
    EXPECT_FALSE(audio.paused_);
    EXPECT_FALSE(Silent(audio.Pull(4410, 48000)));
    game->world().PushEvent({PlatformEventType::Pause});
    game->Frame();
    EXPECT_TRUE(audio.paused_);
    EXPECT_TRUE(Silent(audio.Pull(4410, 48000)));
    game->world().PushEvent({PlatformEventType::Resume});
    game->Frame();
    EXPECT_FALSE(Silent(audio.Pull(4410, 48000)));
}

// The day's busiest moments (the chime over the tune, ten coin ticks close together, the page)
// mix without clipping.
TEST_F(SoundFlowTest, TheLoudestMomentOfADayStaysBelowClipping) {
    Start({.audio = &audio});
    SolveAndCollect();
    EXPECT_EQ(audio.Count("coin"), StageManager::stageAddCoin);
    EXPECT_GT(loudest, 0.3f);
    EXPECT_LT(loudest, 0.95f);
}

// The baked assets seen through links, with the coin's sound damaged: the failure is logged
// once, no coin tick is played, and the day pays its coins and moves on.
TEST_F(SoundFlowTest, ASoundThatFailsToLoadIsLoggedAndTheGameGoesOn) {
    std::string tmpl = (fs::temp_directory_path() / "vindrel-sound-flow-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(tmpl.data()));
    const fs::path root = tmpl;
    for (const auto& e : fs::directory_iterator(test::ASSETS))
        if (e.path().filename() != "sounds")
            fs::create_directory_symlink(e.path(), root / e.path().filename());
    fs::create_directory(root / "sounds");
    for (const auto& e : fs::directory_iterator(fs::path(test::ASSETS) / "sounds"))
        if (e.path().filename() != "coin.ogg")
            fs::create_symlink(e.path(), root / "sounds" / e.path().filename());
    std::ofstream(root / "sounds" / "coin.ogg") << "not a sound";

    Start({}, root.string());
    SolveAndCollect();
    int failures = 0;
    for (const std::string& t : log.Texts())
        failures += t.rfind("sound: cannot load sounds/coin.ogg: ", 0) == 0;
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(Plays("sound: play coin"), 0);
    EXPECT_EQ(Plays("sound: play success"), 1);
    EXPECT_EQ(Coins(), StageManager::stageAddCoin);
    EXPECT_EQ(game->stage().currentLevel(), 2);
    game.reset();
    fs::remove_all(root);
}

}  // namespace
}  // namespace vindrel
