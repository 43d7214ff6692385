// AudioOutput without a device (headless); see headless_audio.h.
#include "backends/headless/headless_audio.h"

#include <string>

namespace vindrel {

// Turns audio calls into log lines; the atomic exchange in SetPaused returns the old state, so
// repeating the current state logs nothing, and without a log the flag still changes.
void HeadlessAudio::SetPaused(bool paused) {
    if (paused_.exchange(paused) == paused) return;
    if (log_) log_->Write(LogLevel::Info, paused ? "audio: paused" : "audio: resumed");
}

void HeadlessAudio::Played(std::string_view name, bool loop) {
    if (log_) log_->Write(LogLevel::Info, (loop ? "sound: loop " : "sound: play ") + std::string(name));
}

void HeadlessAudio::Stopped(std::string_view name) {
    if (log_) log_->Write(LogLevel::Info, "sound: stop " + std::string(name));
}

}  // namespace vindrel
