// Mixer: the voices that sound at once, mixed into one mono stream for the audio device.
// Each voice plays a decoded sound once or round and round, at its own gain, resampled to
// the device's rate (linear interpolation; at the sound's own rate its samples pass exactly).
// The mix is the plain sum of the voices, clipped to -1 … 1. Paused, it renders silence and
// every voice keeps its place, so a resume carries on where the pause cut in.
//
// Thread-safe: the game starts and stops voices on the main thread while the device renders
// on its own; one lock, held for one block's mix.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/pcm_sound.h"

namespace vindrel {

class Mixer {
  public:
    static constexpr int MAX_VOICES = 16;
    using VoiceId = std::uint32_t;  // 0: no voice

    // Starts `sound`; when every voice is taken the oldest one-shot gives way (a loop never
    // does). 0 when the sound is empty or no voice could be had.
    VoiceId Play(std::shared_ptr<const PcmSound> sound, float gain = 1, bool loop = false);
    // Ends a voice, fading it out over `fadeSeconds` (0: at once). Unknown ids are ignored.
    void Stop(VoiceId voice, float fadeSeconds = 0);
    void StopAll(float fadeSeconds = 0);
    bool Playing(VoiceId voice) const;
    int VoiceCount() const;

    void SetPaused(bool paused);
    bool paused() const;

    // Writes the next `frames` samples of the mix at `outputRate` Hz into `out`.
    void Render(float* out, int frames, int outputRate);

  private:
    struct Voice {
        VoiceId id;
        std::shared_ptr<const PcmSound> sound;
        float gain;
        bool loop;
        double position = 0;    // in the sound's samples
        float fadeSeconds = 0;  // > 0: fading out over this long
        float fadeLeft = 0;
    };

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    VoiceId nextId_ = 1;
    bool paused_ = false;
};

}  // namespace vindrel
