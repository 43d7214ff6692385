// The platform's global audio pause: pauses or resumes every sound the game plays at once
// (the game loses and regains the focus around a full-screen advertisement, for example).
#pragma once

namespace vindrel {

class AudioControl {
  public:
    virtual ~AudioControl() = default;
    virtual void SetPaused(bool paused) = 0;
    virtual bool paused() const = 0;
};

}  // namespace vindrel
