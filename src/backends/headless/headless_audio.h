// Platform service: AudioControl for the desktop and headless targets. It plays no sound: only
// the pause state is real.
//
// AudioControl for targets without sound output yet (desktop and headless): it keeps the
// paused state and reports each change to the sink it was given, so runs and tests can see it.
#pragma once
#include <atomic>

#include "platform/audio_control.h"
#include "platform/log_sink.h"

namespace vindrel {

class HeadlessAudio final : public AudioControl {
  public:
    // `log` (may be null) receives "audio: paused" / "audio: resumed" on each change.
    explicit HeadlessAudio(LogSink* log = nullptr) : log_(log) {}
    void SetPaused(bool paused) override;
    bool paused() const override { return paused_; }

  private:
    LogSink* log_;
    std::atomic<bool> paused_{false};
};

}  // namespace vindrel
