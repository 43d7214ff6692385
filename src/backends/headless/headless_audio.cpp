// AudioControl without sound output (desktop, headless); see headless_audio.h.
#include "backends/headless/headless_audio.h"

namespace vindrel {

void HeadlessAudio::SetPaused(bool paused) {
    if (paused_.exchange(paused) == paused) return;
    if (log_) log_->Write(LogLevel::Info, paused ? "audio: paused" : "audio: resumed");
}

}  // namespace vindrel
