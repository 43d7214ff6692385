// The sound system: loading a piece a frame (none in the frame that asked), sounds that
// cannot load, loops that wait for their sound, the focus and background pauses, and files
// that a target fetches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/audio/sound_system.h"
#include "engine/log.h"
#include "platform/asset_fetch.h"
#include "support/paths.h"
#include "support/recording_services.h"

namespace vindrel {
namespace {

namespace fs = std::filesystem;
using State = SoundSystem::State;

bool Silent(const std::vector<float>& v) {
    return std::all_of(v.begin(), v.end(), [](float x) { return x == 0.0f; });
}

// An asset folder of its own holding a few of the baked sounds and a damaged one.
struct SoundSystemTest : ::testing::Test {
    SoundSystemTest() {
        std::string tmpl = (fs::temp_directory_path() / "vindrel-sounds-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) ADD_FAILURE() << "mkdtemp failed for " << tmpl;
        root = tmpl;
        fs::create_directories(root + "/sounds");
        for (const char* name : {"tap", "coin", "bgm"})
            fs::copy_file(test::ASSETS + "/sounds/" + name + ".ogg", root + "/sounds/" + name + ".ogg");
        std::ofstream(root + "/sounds/bad.ogg") << "OggS but not really";
    }
    ~SoundSystemTest() override { fs::remove_all(root); }
    // Steps until nothing is queued (bounded).
    int StepAll(SoundSystem& sound) {
        int steps = 0;
        for (; steps < 500; ++steps) {
            bool busy = false;
            for (const auto& r : sound.Reports())
                busy |= r.state == State::Queued || r.state == State::Loading;
            if (!busy) break;
            sound.Step();
        }
        return steps;
    }

    std::string root;
    LogCapture log;
    test::RecordingAudio audio;
};

// Load only queues, and the first step after it does nothing, so the frame that asks draws
// without loading work; then the sounds load in the order asked, the short one in two steps
// (read, decode), the tune over many slices.
TEST_F(SoundSystemTest, LoadsInOrderAPieceAStepNoneInTheFrameThatAsked) {
    SoundSystem sound(audio, root);
    sound.Load({"tap", "bgm"});
    sound.Step();
    EXPECT_EQ(sound.StateOf("tap"), State::Queued);
    sound.Step();
    EXPECT_EQ(sound.StateOf("tap"), State::Loading);
    sound.Step();
    EXPECT_EQ(sound.StateOf("tap"), State::Ready);
    EXPECT_EQ(sound.StateOf("bgm"), State::Queued);
    const int steps = StepAll(sound);
    EXPECT_EQ(sound.StateOf("bgm"), State::Ready);
    EXPECT_GE(steps, 470400 / SoundSystem::SLICE_FRAMES);  // the tune is decoded a slice a step
    sound.Load({"tap"});                                   // known already: nothing to do
    EXPECT_EQ(sound.StateOf("tap"), State::Ready);
}

// A missing or damaged sound is logged once, plays nothing ever after (and says nothing more),
// and the sounds behind it in the queue still load.
TEST_F(SoundSystemTest, ASoundThatCannotLoadIsLoggedOnceAndStaysSilent) {
    SoundSystem sound(audio, root);
    sound.Load({"nothing", "bad", "coin"});
    StepAll(sound);
    EXPECT_EQ(sound.StateOf("nothing"), State::Failed);
    EXPECT_EQ(sound.StateOf("bad"), State::Failed);
    EXPECT_EQ(log.Count("sound: cannot load sounds/nothing.ogg: no such file; the game goes on without it"),
              1);
    EXPECT_EQ(log.Count("sound: cannot load sounds/bad.ogg: not an Ogg Vorbis stream (decoder error 31); the "
                        "game goes on without it"),
              1);
    const size_t lines = log.Lines().size();
    EXPECT_FALSE(sound.Play("nothing"));
    EXPECT_FALSE(sound.Play("bad"));
    EXPECT_EQ(log.Lines().size(), lines);
    EXPECT_TRUE(sound.Play("coin"));
    EXPECT_FALSE(Silent(audio.Pull(2000)));
    EXPECT_EQ(audio.played, std::vector<std::string>{"coin"});
}

// A one-shot asked for too early is skipped (said once); a loop asked for early starts as
// soon as its sound is in, and stopping it fades it out.
TEST_F(SoundSystemTest, EarlyOneShotsAreSkippedEarlyLoopsWait) {
    SoundSystem sound(audio, root);
    sound.Load({"tap", "bgm"});
    EXPECT_FALSE(sound.Play("tap"));
    EXPECT_FALSE(sound.Play("tap"));
    EXPECT_EQ(log.Count("sound: tap is not loaded yet; not played"), 1);
    sound.SetLoop("bgm", true, 0.5f);
    EXPECT_FALSE(sound.LoopOn("bgm"));
    StepAll(sound);
    EXPECT_TRUE(sound.LoopOn("bgm"));
    EXPECT_EQ(audio.played, std::vector<std::string>{"bgm loop"});
    audio.Pull(22050);
    EXPECT_FALSE(Silent(audio.Pull(22050)));
    sound.SetLoop("bgm", false);
    audio.Pull(int(22050 * SoundSystem::STOP_FADE) + 10);
    EXPECT_TRUE(Silent(audio.Pull(1000)));
    EXPECT_EQ(audio.played.back(), "bgm stop");
    EXPECT_EQ(sound.mixer().VoiceCount(), 0);
}

// The focus pause (an advertisement) and the background (the application paused) each
// silence the mix and pause the device; sound returns only when neither holds, the loop where
// it was. One-shots asked for meanwhile are dropped.
TEST_F(SoundSystemTest, FocusAndBackgroundPausesEachSilenceTheOutput) {
    SoundSystem sound(audio, root);
    sound.Load({"coin", "bgm"});
    StepAll(sound);
    sound.SetLoop("bgm", true);
    audio.Pull(4410);
    AudioControl& control = sound;
    control.SetPaused(true);
    EXPECT_TRUE(audio.paused_);
    EXPECT_TRUE(Silent(audio.Pull(4410)));
    EXPECT_FALSE(sound.Play("coin"));
    sound.SetInBackground(true);
    control.SetPaused(false);
    EXPECT_TRUE(audio.paused_);
    EXPECT_TRUE(Silent(audio.Pull(4410)));
    sound.SetInBackground(false);
    EXPECT_FALSE(audio.paused_);
    EXPECT_FALSE(Silent(audio.Pull(4410)));
    EXPECT_TRUE(sound.Play("coin"));
    EXPECT_EQ(audio.played, (std::vector<std::string>{"bgm loop", "coin"}));
}

// Where the target fetches files, a sound waits for its file (and the next one is asked for
// meanwhile); a file that could not be fetched is logged like a missing one.
TEST_F(SoundSystemTest, FetchedFilesAreWaitedForAndTheNextIsAskedAhead) {
    struct Fetch final : AssetFetch {
        std::map<std::string, Availability> state;
        std::vector<std::string> asked;
        Availability Need(const std::string& path) override {
            if (std::find(asked.begin(), asked.end(), path) == asked.end()) asked.push_back(path);
            auto it = state.find(path);
            return it == state.end() ? Availability::Pending : it->second;
        }
    } fetch;
    SoundSystem sound(audio, root, &fetch);
    sound.Load({"tap", "coin", "bgm"});
    for (int i = 0; i < 5; ++i) sound.Step();
    EXPECT_EQ(sound.StateOf("tap"), State::Queued);
    EXPECT_EQ(fetch.asked, (std::vector<std::string>{"sounds/coin.ogg", "sounds/tap.ogg"}));
    fetch.state["sounds/tap.ogg"] = AssetFetch::Availability::Ready;
    fetch.state["sounds/coin.ogg"] = AssetFetch::Availability::Failed;
    StepAll(sound);
    EXPECT_EQ(sound.StateOf("tap"), State::Ready);
    EXPECT_EQ(sound.StateOf("coin"), State::Failed);
    EXPECT_EQ(log.Count("sound: cannot load sounds/coin.ogg: the file could not be fetched; the game goes on "
                        "without it"),
              1);
    EXPECT_EQ(sound.StateOf("bgm"), State::Queued);  // still on its way
}

}  // namespace
}  // namespace vindrel
