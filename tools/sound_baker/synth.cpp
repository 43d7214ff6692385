/*
 * Mixes tones and noise into a buffer of doubles and turns note names into pitches. Note, Swish
 * and Rattle compute one sample at a time and hand it to Add, which alone decides what happens
 * outside the buffer: a loop wraps round, a one-shot drops the sample. Mixing is a plain sum
 * without a limit, so values can pass 1 until Normalize scales them. Normalize and FadeOut act on
 * what is already mixed, so they belong after the last note.
 */
#include "synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

namespace vindrel::sound {

namespace {

constexpr double TWO_PI = 2 * std::numbers::pi;
constexpr double SILENT = 1e-4;  // a note is over once it has decayed this far

double Smoothstep(double x) {
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3 - 2 * x);
}

// A small deterministic noise source, so every bake gives the same files.
struct Noise {
    // This generator never leaves state 0, so a seed of 0 is replaced by 1.
    explicit Noise(uint32_t seed) : state(seed ? seed : 1) {}
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The state runs from 1 to 2^32 - 1, so results lie strictly between -1 and 1.
        return double(state) / 2147483648.0 - 1.0;
    }
    uint32_t state;
};

}  // namespace

Buffer::Buffer(double seconds, bool loop) : Buffer(int64_t(std::llround(seconds * RATE)), loop) {}

// Keeps at least one sample, so the modulo in Add never divides by zero.
Buffer::Buffer(int64_t samples, bool loop) : mix_(size_t(std::max<int64_t>(samples, 1)), 0.0), loop_(loop) {}

void Buffer::Add(int64_t index, double value) {
    const int64_t n = int64_t(mix_.size());
    // The remainder keeps the sign of index, hence the second step: with n = 100, index -1 gives
    // 99.
    if (loop_)
        index = ((index % n) + n) % n;
    else if (index < 0 || index >= n)
        return;
    mix_[size_t(index)] += value;
}

void Buffer::Note(const Timbre& timbre, double start, double hz, double gain, double length, double glideTo) {
    if (hz <= 0 || gain <= 0) return;
    const double slowest =
        std::min_element(timbre.partials.begin(), timbre.partials.end(), [](auto& a, auto& b) {
            return a.decayFactor < b.decayFactor;
        })->decayFactor;
    // The partial that decays slowest is heard longest. With no hold, a decay of 0.5 s and a
    // factor of 1, it reaches SILENT after 0.5 * 9.21 = 4.6 s.
    double end = timbre.hold + timbre.decay / slowest * std::log(1 / SILENT);
    if (length > 0) end = std::min(end, length + timbre.release);
    const int64_t first = int64_t(std::llround(start * RATE));
    const int64_t count = int64_t(std::ceil(end * RATE));
    std::vector<double> phase(timbre.partials.size(), 0.0);
    for (int64_t i = 0; i < count; ++i) {
        const double t = double(i) / RATE;
        double env = Smoothstep(t / timbre.attack);
        if (length > 0 && t > length) env *= 1 - Smoothstep((t - length) / timbre.release);
        double f = hz;
        // Slides by equal ratios: from 1300 to 800 Hz it passes 1020 Hz halfway, and it holds the
        // target after timbre.decay seconds.
        if (glideTo > 0) f = hz * std::pow(glideTo / hz, std::min(t / timbre.decay, 1.0));
        if (timbre.vibratoDepth > 0)
            f *= std::pow(2.0, timbre.vibratoDepth / 12 * std::sin(TWO_PI * timbre.vibratoHz * t));
        const double decaying = std::max(0.0, t - timbre.hold);
        double value = 0;
        for (size_t k = 0; k < timbre.partials.size(); ++k) {
            const Partial& p = timbre.partials[k];
            const double pf = f * p.ratio;
            if (pf >= RATE / 2.0) continue;  // above the band: it would fold back as a wrong tone
            value += p.amplitude * std::exp(-decaying * p.decayFactor / timbre.decay) * std::sin(phase[k]);
            // Adding up the phase step by step keeps the wave unbroken while f changes; computing
            // it from t and the current f would make it jump.
            phase[k] += TWO_PI * pf / RATE;
        }
        Add(first + i, gain * env * value);
    }
}

void Buffer::Swish(double start, double rise, double fall, double fromHz, double toHz, double gain,
                   uint32_t seed) {
    Noise noise(seed);
    const int64_t first = int64_t(std::llround(start * RATE));
    const int64_t count = int64_t(std::llround((rise + fall) * RATE));
    double low = 0, band = 0;  // a state-variable filter
    const double damping = 1.2;
    for (int64_t i = 0; i < count; ++i) {
        const double t = double(i) / RATE;
        const double u = t / (rise + fall);
        const double hz = fromHz * std::pow(toHz / fromHz, u);
        const double f = 2 * std::sin(std::numbers::pi * hz / RATE);
        // high uses low and band from the sample before, and band is updated ahead of low; another
        // order would give a different filter.
        const double high = noise.Next() - low - damping * band;
        band += f * high;
        low += f * band;
        const double env = t < rise ? Smoothstep(t / rise) : std::pow(1 - Smoothstep((t - rise) / fall), 2);
        Add(first + i, gain * env * band);
    }
}

void Buffer::Rattle(double start, double spread, int count, double gain, uint32_t seed) {
    Noise noise(seed);
    for (int g = 0; g < count; ++g) {
        // Two draws per grain place it within spread seconds of start and set its level between
        // 0.6 and 1 times gain. Samples draw from the same sequence, so adding or moving a draw
        // changes all the noise after it.
        const double at = start + spread * (noise.Next() * 0.5 + 0.5);
        const double level = gain * (0.6 + 0.4 * (noise.Next() * 0.5 + 0.5));
        const int64_t first = int64_t(std::llround(at * RATE));
        const int64_t length = int64_t(0.012 * RATE);
        double previous = 0;
        for (int64_t i = 0; i < length; ++i) {
            const double t = double(i) / RATE;
            const double white = noise.Next();
            const double high = white - previous;  // a first difference: only the bright part
            previous = white;
            Add(first + i, level * Smoothstep(t / 0.0008) * std::exp(-t / 0.0025) * high);
        }
    }
}

void Buffer::Normalize(double peak) {
    double highest = 0;
    for (double v : mix_) highest = std::max(highest, std::abs(v));
    // Silence gets a scale of 0, which avoids dividing by zero.
    const double scale = highest > 0 ? peak / highest : 0;
    for (double& v : mix_) v *= scale;
}

void Buffer::FadeOut(double seconds) {
    const int64_t n = int64_t(mix_.size());
    // A fade longer than the sound covers all of it; a length of 0 skips the loop and with it the
    // division.
    const int64_t length = std::min<int64_t>(n, int64_t(std::llround(seconds * RATE)));
    for (int64_t i = 0; i < length; ++i) {
        const int64_t at = n - 1 - i;  // the last sample ends on exactly zero
        mix_[size_t(at)] *= Smoothstep(double(i) / double(length));
    }
}

double NoteHz(const std::string& name) {
    if (name.empty() || name == "-") return 0;
    static constexpr int STEPS[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    const char letter = char(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return 0;
    int semitone = STEPS[letter - 'A'];
    size_t i = 1;
    for (; i < name.size() && (name[i] == '#' || name[i] == 'b'); ++i) semitone += name[i] == '#' ? 1 : -1;
    if (i >= name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return 0;
    const int octave = name[i] - '0';
    // Counts semitones from A4, with octaves starting at C: C5 is 0 - 9 + 12 = 3, which gives 440
    // * 2^(3/12) = 523.25 Hz.
    const int fromA4 = semitone - 9 + (octave - 4) * 12;
    return 440.0 * std::pow(2.0, fromA4 / 12.0);
}

}  // namespace vindrel::sound
