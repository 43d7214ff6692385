// Platform service: AudioOutput for targets without a sound device (headless runs, and the
// SDK set-up's stand-in). It never pulls the mix; it logs what a device would play instead
// ("sound: play coin", "sound: loop bgm", "sound: stop bgm") and each change of its pause
// ("audio: paused" / "audio: resumed"), so runs and tests can see both.
#pragma once
#include <atomic>

#include "platform/audio_output.h"
#include "platform/log_sink.h"

namespace vindrel {

class HeadlessAudio final : public AudioOutput {
  public:
    // `log` (may be null) receives the lines above.
    explicit HeadlessAudio(LogSink* log = nullptr) : log_(log) {}
    void SetPaused(bool paused) override;
    bool paused() const override { return paused_; }
    bool Start(Fill) override { return true; }
    void Stop() override {}
    void Played(std::string_view name, bool loop) override;
    void Stopped(std::string_view name) override;

  private:
    LogSink* log_;
    std::atomic<bool> paused_{false};
};

}  // namespace vindrel
