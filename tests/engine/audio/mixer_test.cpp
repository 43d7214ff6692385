// The mixer: sums voices and clips, pauses in place, loops, resamples, fades and shares its
// voices out.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

#include "engine/audio/mixer.h"

namespace vindrel {
namespace {

constexpr int RATE = 22050;

std::shared_ptr<const PcmSound> Sound(int length, float (*shape)(int), int rate = RATE) {
    auto s = std::make_shared<PcmSound>();
    s->sampleRate = rate;
    for (int i = 0; i < length; ++i) s->samples.push_back(shape(i));
    return s;
}

float Sine(int i) {
    return 0.8f * std::sin(float(i) * 0.05f);
}
float Saw(int i) {
    return float(i % 50) / 50.0f - 0.3f;
}
float Ramp(int i) {
    return float(i) / 1000.0f;
}

std::vector<float> Render(Mixer& mixer, int frames, int rate = RATE) {
    std::vector<float> out(size_t(frames), 99.0f);  // every sample must be written
    mixer.Render(out.data(), frames, rate);
    return out;
}

// The mix of two known sounds is their sum clipped to -1 … 1, sample for sample; after the
// shorter ends, only the longer sounds.
TEST(MixerTest, TwoSoundsMixToTheirClippedSum) {
    struct Case {
        const char* what;
        float gainA, gainB;
    } cases[] = {
        {"quiet: nothing clips", 0.4f, 0.5f},
        {"loud: peaks clip at both ends", 1.0f, 1.4f},
        {"one inverted", 1.0f, -1.5f},
    };
    auto a = Sound(300, Sine), b = Sound(500, Saw);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mixer mixer;
        ASSERT_NE(mixer.Play(a, c.gainA), 0u);
        ASSERT_NE(mixer.Play(b, c.gainB), 0u);
        std::vector<float> out = Render(mixer, 600);
        bool clipped = false;
        for (int i = 0; i < 600; ++i) {
            const float sa = i < 300 ? a->samples[size_t(i)] * c.gainA : 0.0f;
            const float sb = i < 500 ? b->samples[size_t(i)] * c.gainB : 0.0f;
            const float sum = sa + sb;
            clipped |= std::abs(sum) > 1;
            ASSERT_FLOAT_EQ(out[size_t(i)], std::clamp(sum, -1.0f, 1.0f)) << "sample " << i;
        }
        EXPECT_EQ(clipped, c.gainA + c.gainB > 1.2f || c.gainB < 0);
        EXPECT_EQ(mixer.VoiceCount(), 0);  // both ended
    }
}

// Paused, the mix is silence and the voices keep their place: the resumed mix carries on at
// the sample where the pause cut in.
TEST(MixerTest, PauseSilencesAndResumeCarriesOn) {
    Mixer mixer;
    auto ramp = Sound(1000, Ramp);
    mixer.Play(ramp);
    std::vector<float> before = Render(mixer, 100);
    mixer.SetPaused(true);
    std::vector<float> paused = Render(mixer, 400);
    EXPECT_TRUE(std::all_of(paused.begin(), paused.end(), [](float v) { return v == 0.0f; }));
    EXPECT_EQ(mixer.VoiceCount(), 1);
    mixer.SetPaused(false);
    std::vector<float> after = Render(mixer, 100);
    EXPECT_FLOAT_EQ(before[99], Ramp(99));
    EXPECT_FLOAT_EQ(after[0], Ramp(100));
    EXPECT_FLOAT_EQ(after[99], Ramp(199));
}

// A loop runs round without a gap or a repeated sample; at twice the sound's rate the
// device gets each sample and the midpoint after it, the last one leading back to the first.
TEST(MixerTest, LoopsWrapAndOtherRatesInterpolate) {
    Mixer mixer;
    auto sound = Sound(7, [](int i) { return float(i) * 0.1f; });
    mixer.Play(sound, 1, true);
    std::vector<float> out = Render(mixer, 30);
    for (int i = 0; i < 30; ++i) EXPECT_FLOAT_EQ(out[size_t(i)], float(i % 7) * 0.1f) << i;

    Mixer doubled;
    doubled.Play(sound, 1, true);
    out = Render(doubled, 28, RATE * 2);
    for (int k = 0; k < 14; ++k) {
        const float here = float(k % 7) * 0.1f, next = float((k + 1) % 7) * 0.1f;
        EXPECT_FLOAT_EQ(out[size_t(2 * k)], here) << k;
        EXPECT_FLOAT_EQ(out[size_t(2 * k + 1)], (here + next) / 2) << k;
    }
}

// A stop with a fade falls steadily to silence within the fade and then frees the voice; a
// stop without one ends the sound at once.
TEST(MixerTest, StopFadesOutOrCutsAtOnce) {
    auto level = Sound(RATE, [](int) { return 0.5f; });
    Mixer mixer;
    Mixer::VoiceId voice = mixer.Play(level, 1, true);
    Render(mixer, 10);
    mixer.Stop(voice, 0.01f);  // 220.5 samples
    std::vector<float> out = Render(mixer, 400);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    for (size_t i = 1; i < out.size(); ++i) EXPECT_LE(out[i], out[i - 1]) << i;
    EXPECT_GT(out[200], 0.0f);
    EXPECT_EQ(out[230], 0.0f);
    EXPECT_FALSE(mixer.Playing(voice));

    voice = mixer.Play(level);
    mixer.Stop(voice);
    out = Render(mixer, 10);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(mixer.VoiceCount(), 0);
}

// With every voice taken, a new sound replaces the oldest one-shot; loops never give way,
// so when only loops sound the new one gets no voice. Empty sounds get none either.
TEST(MixerTest, ANewSoundTakesTheOldestOneShotsVoice) {
    auto sound = Sound(1000, Ramp);
    Mixer mixer;
    Mixer::VoiceId loop = mixer.Play(sound, 1, true);
    Mixer::VoiceId oldest = mixer.Play(sound);
    for (int i = 2; i < Mixer::MAX_VOICES; ++i) mixer.Play(sound);
    Mixer::VoiceId newest = mixer.Play(sound);
    EXPECT_NE(newest, 0u);
    EXPECT_FALSE(mixer.Playing(oldest));
    EXPECT_TRUE(mixer.Playing(loop));
    EXPECT_EQ(mixer.VoiceCount(), Mixer::MAX_VOICES);

    Mixer loops;
    for (int i = 0; i < Mixer::MAX_VOICES; ++i) loops.Play(sound, 1, true);
    EXPECT_EQ(loops.Play(sound), 0u);
    EXPECT_EQ(loops.Play(std::make_shared<PcmSound>()), 0u);
    EXPECT_EQ(loops.Play(nullptr), 0u);
}

// The device renders on its own thread while the game starts, stops and pauses voices on the
// main thread (run under ThreadSanitizer by ./test): every block stays a clipped mix.
TEST(MixerTest, RendersOnTheDevicesThreadWhileTheGameChangesVoices) {
    Mixer mixer;
    auto sound = Sound(2000, Sine);
    std::atomic<bool> done{false};
    std::atomic<int> blocks{0};
    std::thread device([&] {
        std::vector<float> out(256);
        while (!done) {
            mixer.Render(out.data(), 256, 48000);
            for (float v : out) ASSERT_LE(std::abs(v), 1.0f);
            ++blocks;
        }
    });
    for (int i = 0; i < 2000; ++i) {
        Mixer::VoiceId v = mixer.Play(sound, 0.5f, i % 7 == 0);
        if (i % 3 == 0) mixer.Stop(v, 0.001f);
        if (i % 50 == 0) mixer.SetPaused(i % 100 == 0);
        if (i % 400 == 0) mixer.StopAll();
    }
    while (blocks < 10) std::this_thread::yield();
    done = true;
    device.join();
    EXPECT_LE(mixer.VoiceCount(), Mixer::MAX_VOICES);
}

}  // namespace
}  // namespace vindrel
