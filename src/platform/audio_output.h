// AudioOutput: the device that plays the game's mixed sound. The engine's mixer hands it a
// fill function, which the device calls for blocks of mono samples on a thread of its own
// (the desktop's audio device), from the browser's audio callback (the web), or never (the
// headless output, which logs the sounds that start instead). Its pause (AudioControl) stops
// the device itself, so a paused game costs no audio work.
#pragma once
#include <functional>
#include <string_view>

#include "platform/audio_control.h"

namespace vindrel {

class AudioOutput : public AudioControl {
  public:
    // Writes `frames` mono samples in -1 … 1 for a device running at `sampleRate` Hz. Called on
    // the device's thread: it must not block for long.
    using Fill = std::function<void(float* out, int frames, int sampleRate)>;

    // Starts calling `fill`; false when there is no device to play on (the output logs why and
    // the game goes on without sound).
    virtual bool Start(Fill fill) = 0;
    // Stops calling it: once this returns, `fill` is never called again.
    virtual void Stop() = 0;
    // Each sound that starts (`loop`: a looping one) and each loop that stops, by name. Only
    // the headless output does anything with them: it logs what a device would play.
    virtual void Played(std::string_view /*name*/, bool /*loop*/) {}
    virtual void Stopped(std::string_view /*name*/) {}
};

}  // namespace vindrel
