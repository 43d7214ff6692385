// The desktop's audio device through SDL's disk driver (it writes what the device would play
// to a file, at the device's pace), and a machine with no usable audio driver.
#ifdef VINDREL_HAS_DESKTOP
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "backends/desktop/sdl_audio_output.h"
#include "engine/log.h"

namespace vindrel::desktop {
namespace {

namespace fs = std::filesystem;

std::vector<float> ReadFloats(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<float> out;
    float v;
    while (in.read(reinterpret_cast<char*>(&v), sizeof v)) out.push_back(v);
    return out;
}

// The device pulls mono float blocks at the rate it reports, and what the fill writes is what
// it plays; paused, it plays silence and the fill is not asked.
TEST(SdlAudioOutputTest, TheDevicePlaysWhatTheFillWritesAndSilenceWhilePaused) {
    std::string tmpl = (fs::temp_directory_path() / "vindrel-sdl-audio-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(tmpl.data()));
    const fs::path file = fs::path(tmpl) / "played.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    LoggerSink sink;
    SdlAudioOutput output(&sink);
    std::atomic<int> blocks{0};
    std::atomic<int> rate{0};
    ASSERT_TRUE(output.Start([&](float* out, int frames, int sampleRate) {
        for (int i = 0; i < frames; ++i) out[i] = 0.25f;
        rate = sampleRate;
        ++blocks;
    }));
    EXPECT_EQ(output.SampleRate(), 48000);
    for (int i = 0; i < 200 && blocks < 3; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_GE(blocks, 3);
    EXPECT_EQ(rate, output.SampleRate());
    output.SetPaused(true);
    const int pausedAt = blocks;
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    EXPECT_LE(blocks - pausedAt, 1);  // at most the block under way as the pause came
    output.Stop();
    // SDL opens a device paused, so its thread may write a block of silence before Start
    // unpauses it (seen on a loaded machine); from the first sound on, it plays the fill.
    const std::vector<float> played = ReadFloats(file);
    size_t first = 0;
    while (first < played.size() && played[first] == 0.0f) ++first;
    ASSERT_GE(played.size(), first + 3u * 1024u);
    for (size_t i = first; i < first + 3 * 1024; ++i) ASSERT_EQ(played[i], 0.25f) << i;
    EXPECT_EQ(played.back(), 0.0f);  // what it played while paused
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    fs::remove_all(tmpl);
}

TEST(SdlAudioOutputTest, NoAudioDriverMeansAGameWithoutSound) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    SdlAudioOutput output(&(static_cast<LogSink&>(log)));
    EXPECT_FALSE(output.Start([](float*, int, int) {}));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    EXPECT_EQ(log.Texts()[0].rfind("sound: no audio", 0), 0u) << log.Texts()[0];
    output.SetPaused(true);  // harmless without a device
    output.Stop();
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace vindrel::desktop
#endif
