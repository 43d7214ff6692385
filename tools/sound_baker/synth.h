// The sound baker's instruments: a few additive voices and filtered noise, written into a mono
// float buffer. A looping buffer wraps every note's tail round to its start, so the loop is
// periodic by construction and plays without a seam.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vindrel::sound {

constexpr int RATE = 22050;  // every sound: gentle material needs no more than 11 kHz of band

// One partial of a voice: frequency ratio to the note, amplitude, and how much faster than the
// note's own decay it fades (1: as fast, 2: twice as fast).
struct Partial {
    double ratio, amplitude, decayFactor;
};

struct Timbre {
    std::vector<Partial> partials;
    double attack = 0.004;                   // seconds of rise from silence (a smooth ramp: no click)
    double decay = 0.3;                      // seconds for the amplitude to fall to 1/e
    double hold = 0;                         // seconds at full level before the decay starts
    double release = 0.02;                   // seconds of the fade after `length`, when given
    double vibratoHz = 0, vibratoDepth = 0;  // depth in semitones
};

class Buffer {
  public:
    Buffer(double seconds, bool loop);
    Buffer(int64_t samples, bool loop);

    // A note of `timbre` at `hz` starting at `start` seconds, `gain` at its peak. With
    // `length` > 0 the note is also released after that many seconds; `glideTo` > 0 bends
    // the pitch exponentially to that frequency over the note's decay time.
    void Note(const Timbre& timbre, double start, double hz, double gain, double length = 0,
              double glideTo = 0);
    // Noise through a band-pass whose centre moves from `fromHz` to `toHz`, under a rise of
    // `rise` seconds and a fall of `fall` seconds.
    void Swish(double start, double rise, double fall, double fromHz, double toHz, double gain,
               uint32_t seed);
    // Short bright noise grains (a rattle of coins), `count` of them over `spread` seconds.
    void Rattle(double start, double spread, int count, double gain, uint32_t seed);

    // Scales the whole buffer so its highest absolute sample is `peak`.
    void Normalize(double peak);
    // Fades the last `seconds` to silence (one-shots end on exactly zero).
    void FadeOut(double seconds);

    std::vector<float> Samples() const { return {mix_.begin(), mix_.end()}; }
    bool loop() const { return loop_; }

  private:
    void Add(int64_t index, double value);
    std::vector<double> mix_;
    bool loop_;
};

// The frequency of a note name: "C4", "F#5", "Bb3" (A4 = 440 Hz); 0 for a rest ("-").
double NoteHz(const std::string& name);

}  // namespace vindrel::sound
