/*
 * Keeps the voices in a list in the order they started and adds them into a caller's buffer. Play
 * appends, Stop and StopAll erase a voice or start its fade, and Render alone moves positions and
 * fades and drops voices that have run out. The public methods lock one non-recursive mutex, so
 * none may call another while holding it.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace vindrel {

Mixer::VoiceId Mixer::Play(std::shared_ptr<const PcmSound> sound, float gain, bool loop) {
    // Render relies on this check: a sample rate of 0 would give a step of 0, and the voice would
    // never end.
    if (!sound || sound->samples.empty() || sound->sampleRate <= 0) return 0;
    std::lock_guard lock(mutex_);
    if (int(voices_.size()) >= MAX_VOICES) {
        // New voices go to the back and erasing keeps the order, so the first one-shot found is
        // the oldest.
        auto oldest = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.loop; });
        if (oldest == voices_.end()) return 0;
        voices_.erase(oldest);
    }
    const VoiceId id = nextId_++;
    // The unsigned counter wraps to 0 after 4294967295, and 0 means no voice, so it skips to 1.
    if (nextId_ == 0) nextId_ = 1;
    voices_.push_back({id, std::move(sound), gain, loop});
    return id;
}

void Mixer::Stop(VoiceId voice, float fadeSeconds) {
    std::lock_guard lock(mutex_);
    for (auto it = voices_.begin(); it != voices_.end(); ++it) {
        if (it->id != voice) continue;
        if (fadeSeconds <= 0) {
            voices_.erase(it);
        } else if (it->fadeSeconds <= 0 || fadeSeconds < it->fadeLeft) {
            // A running fade can be shortened but not prolonged: with 0.05 s left, a request for
            // 0.08 s changes nothing.
            it->fadeSeconds = it->fadeLeft = fadeSeconds;
        }
        return;
    }
}

void Mixer::StopAll(float fadeSeconds) {
    std::lock_guard lock(mutex_);
    if (fadeSeconds <= 0) {
        voices_.clear();
        return;
    }
    for (Voice& v : voices_)
        if (v.fadeSeconds <= 0 || fadeSeconds < v.fadeLeft) v.fadeSeconds = v.fadeLeft = fadeSeconds;
}

bool Mixer::Playing(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    return std::any_of(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
}

int Mixer::VoiceCount() const {
    std::lock_guard lock(mutex_);
    return int(voices_.size());
}

void Mixer::SetPaused(bool paused) {
    std::lock_guard lock(mutex_);
    paused_ = paused;
}

bool Mixer::paused() const {
    std::lock_guard lock(mutex_);
    return paused_;
}

void Mixer::Render(float* out, int frames, int outputRate) {
    if (frames <= 0) return;
    // Silence comes first because the early return below must leave a valid block and the voices
    // are added onto it.
    std::fill(out, out + frames, 0.0f);
    std::lock_guard lock(mutex_);
    if (paused_ || outputRate <= 0) return;
    const float tick = 1.0f / float(outputRate);
    for (Voice& v : voices_) {
        const std::vector<float>& s = v.sound->samples;
        const double length = double(s.size());
        // A 22050 Hz sound on a 44100 Hz device steps by 0.5, so every second output sample lies
        // halfway between two stored ones.
        const double step = double(v.sound->sampleRate) / double(outputRate);
        for (int i = 0; i < frames; ++i) {
            if (v.position >= length) break;  // a one-shot that has ended
            const size_t at = size_t(v.position);
            const float frac = float(v.position - double(at));
            float value = s[at];
            if (frac > 0) {
                const float next = at + 1 < s.size() ? s[at + 1] : v.loop ? s[0] : 0.0f;
                value += (next - value) * frac;
            }
            float gain = v.gain;
            if (v.fadeSeconds > 0) {
                gain *= std::max(0.0f, v.fadeLeft / v.fadeSeconds);
                v.fadeLeft -= tick;
                if (v.fadeLeft <= 0) {
                    v.position = length;  // faded out: ends with this sample
                    break;
                }
            }
            out[i] += value * gain;
            v.position += step;
            // The overshoot is kept so the loop doesn't drift: with length 100, a position of
            // 100.5 becomes 0.5.
            if (v.loop && v.position >= length) v.position = std::fmod(v.position, length);
        }
    }
    voices_.erase(
        std::remove_if(voices_.begin(), voices_.end(),
                       [](const Voice& v) { return v.position >= double(v.sound->samples.size()); }),
        voices_.end());
    for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace vindrel
