// Platform service: Haptics for the desktop and headless targets, which have no vibrator: each
// tick is written to the log instead, so runs and tests can see when the game asked for one.
#pragma once
#include "platform/haptics.h"
#include "platform/log_sink.h"

namespace vindrel {

class HeadlessHaptics final : public Haptics {
  public:
    // `log` (may be null) receives "haptics: light impact" for each tick.
    explicit HeadlessHaptics(LogSink* log = nullptr) : log_(log) {}
    void LightImpact() override;

  private:
    LogSink* log_;
};

}  // namespace vindrel
