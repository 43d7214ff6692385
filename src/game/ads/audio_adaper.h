// AudioAdaper: pauses and resumes all audio output through the platform's global audio pause.
// Without an audio service installed the calls do nothing.
#pragma once

namespace vindrel {

class AudioAdaper {
  public:
    // Pauses all audio output.
    static void Pause();
    // Resumes audio output.
    static void Reset();
    // Resumes audio output (the sound switch is only saved and shown).
    static void SetGameSound();
};

}  // namespace vindrel
