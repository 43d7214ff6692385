// Costs of the sound: one loading step (a slice of the tune decoded: the most a frame ever
// spends on loading sound), the whole bank loaded step by step, and one device block mixed
// with eight voices sounding, set against the 16.7 ms of a frame at 60 Hz.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>

#include "bench_support.h"
#include "engine/audio/mixer.h"
#include "engine/audio/ogg_decoder.h"
#include "engine/audio/sound_system.h"
#include "game/ui/game_sound.h"
#include "platform/audio_output.h"

namespace {

using namespace vindrel;

constexpr double FRAME_MS = 1000.0 / 60;

std::vector<unsigned char> Read(const std::string& name) {
    std::ifstream in(bench::Assets() + "/sounds/" + name + ".ogg", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct NoDevice final : AudioOutput {
    bool Start(Fill) override { return true; }
    void Stop() override {}
    void SetPaused(bool) override {}
    bool paused() const override { return false; }
};

// One slice of the tune, as a loading step decodes it.
void BM_DecodeSlice(benchmark::State& state) {
    const std::vector<unsigned char> bytes = Read("bgm");
    auto decoder = std::make_unique<OggDecoder>();
    decoder->Open(bytes);
    for (auto _ : state) {
        if (decoder->Decode(SoundSystem::SLICE_FRAMES) != OggDecoder::Status::More) {
            state.PauseTiming();
            decoder = std::make_unique<OggDecoder>();
            decoder->Open(bytes);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_DecodeSlice)->Unit(benchmark::kMicrosecond);

// Every sound of the game loaded as the frames do it: the steps it takes and the longest one,
// also as a share of a 60 Hz frame.
void BM_LoadEverySound(benchmark::State& state) {
    double longest = 0;
    int steps = 0;
    for (auto _ : state) {
        NoDevice device;
        SoundSystem sound(device, bench::Assets());
        sound.Load(GameSound::Names());
        steps = 0;
        for (bool busy = true; busy; ++steps) {
            const auto t0 = std::chrono::steady_clock::now();
            sound.Step();
            longest = std::max(
                longest,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            busy = false;
            for (const auto& r : sound.Reports())
                busy |= r.state == SoundSystem::State::Queued || r.state == SoundSystem::State::Loading;
        }
    }
    state.counters["steps"] = steps;
    state.counters["longestStepMs"] = longest;
    state.counters["longestStepOfFrame"] = longest / FRAME_MS;
}
BENCHMARK(BM_LoadEverySound)->Unit(benchmark::kMillisecond);

// A device block of 1024 samples at 48 kHz (21 ms of sound) with eight voices at 22.05 kHz.
void BM_MixBlock(benchmark::State& state) {
    PcmSound pcm;
    std::string error;
    DecodeOgg(Read("bgm"), pcm, error);
    auto tune = std::make_shared<const PcmSound>(std::move(pcm));
    Mixer mixer;
    for (int i = 0; i < 8; ++i) mixer.Play(tune, 0.1f, true);
    std::vector<float> out(1024);
    for (auto _ : state) {
        mixer.Render(out.data(), 1024, 48000);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixBlock)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
