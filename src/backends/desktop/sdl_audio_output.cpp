// The desktop's audio device over SDL2; see sdl_audio_output.h.
#include "backends/desktop/sdl_audio_output.h"

#include <SDL.h>

#include <string>

namespace vindrel::desktop {

// Plays the game's sound by letting SDL's audio thread pull samples through a stored fill
// function. Start opens the device and Stop closes it; a nonzero device_ means that both the
// device and SDL's audio subsystem are held.
SdlAudioOutput::~SdlAudioOutput() {
    Stop();
}

bool SdlAudioOutput::Start(Fill fill) {
    // Closing an earlier device first ensures that no callback is running while fill_ is replaced.
    Stop();
    fill_ = std::move(fill);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (log_)
            log_->Write(LogLevel::Warning,
                        std::string("sound: no audio here (") + SDL_GetError() + "); the game plays silent");
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &SdlAudioOutput::Callback;
    want.userdata = this;
    // Only the frequency may differ from the request, so Callback can rely on mono floats.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        if (log_)
            log_->Write(LogLevel::Warning, std::string("sound: no audio device (") + SDL_GetError() +
                                               "); the game plays silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // SDL opens the device paused, so rate_ is set before the first callback reads it.
    rate_ = have.freq;
    if (log_)
        log_->Write(LogLevel::Info, "sound: " + std::string(SDL_GetCurrentAudioDriver()) + " device at " +
                                        std::to_string(rate_) + " Hz");
    SDL_PauseAudioDevice(device_, paused_ ? 1 : 0);
    return true;
}

void SdlAudioOutput::Stop() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);  // waits for a callback in progress
    device_ = 0;
    rate_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::SetPaused(bool paused) {
    // Kept even without a device, so that a later Start opens in this state.
    paused_ = paused;
    if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlAudioOutput::Callback(void* self, std::uint8_t* stream, int bytes) {
    auto* output = static_cast<SdlAudioOutput*>(self);
    // Bytes become a sample count: 4096 bytes / 4 = 1024 mono samples.
    output->fill_(reinterpret_cast<float*>(stream), bytes / int(sizeof(float)), output->rate_);
}

}  // namespace vindrel::desktop
