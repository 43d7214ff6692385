/*
 * Maps the three static calls onto one paused flag of the current services' audio control, which
 * is looked up at each call.
 */
#include "game/ads/audio_adaper.h"

#include "engine/services.h"
#include "platform/audio_control.h"

namespace vindrel {

namespace {
void SetPaused(bool paused) {
    if (AudioControl* audio = CurrentServices().audio) audio->SetPaused(paused);
}
}  // namespace

void AudioAdaper::Pause() {
    SetPaused(true);
}

void AudioAdaper::Reset() {
    SetPaused(false);
}

void AudioAdaper::SetGameSound() {
    SetPaused(false);
}

}  // namespace vindrel
