// Platform service: AudioOutput for the desktop target, an SDL2 audio device. The device asks
// for mono float samples at 48 kHz (SDL converts to what the hardware has, and may give
// another rate, which the mixer follows) in blocks of 1024 (about 21 ms), on SDL's audio
// thread. Pausing pauses the device. A machine without a sound device is logged once and
// the game plays silent.
#pragma once
#include <cstdint>

#include "platform/audio_output.h"
#include "platform/log_sink.h"

namespace vindrel::desktop {

class SdlAudioOutput final : public AudioOutput {
  public:
    explicit SdlAudioOutput(LogSink* log = nullptr) : log_(log) {}
    ~SdlAudioOutput() override;
    bool Start(Fill fill) override;
    void Stop() override;
    void SetPaused(bool paused) override;
    bool paused() const override { return paused_; }
    // The device's rate once started (0 before, or without a device).
    int SampleRate() const { return rate_; }

  private:
    static void Callback(void* self, std::uint8_t* stream, int bytes);
    LogSink* log_;
    Fill fill_;
    std::uint32_t device_ = 0;
    int rate_ = 0;
    bool paused_ = false;
};

}  // namespace vindrel::desktop
