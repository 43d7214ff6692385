// Small stage feedback components: the flying coins that pay the stage reward, the circling
// finger of a drawing guide, faces that move out of step, a pulsing image, and the locale
// switch.
#pragma once
#include <random>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/reactive.h"

namespace vindrel {

class DiamondAnimator : public Component {
  public:
    Ref<GameObject> From;    // where the coins start; also the template for missing coins
    Ref<GameObject> Target;  // where they land (the coin counter)
    std::vector<Ref<GameObject>> Diamonds = std::vector<Ref<GameObject>>(10);

    // Flies every coin from From to Target, raising the wallet from prevCount to nextCount
    // one landing at a time; OnAnimEnd emits once after the last landing.
    void PlayAnimation(int prevCount, int nextCount);
    const EventStream<Unit>& OnAnimEnd() const { return _animEndSbj; }

  private:
    void Land(int index, int count, int prevCount, int nextCount);
    EventStream<Unit> _animEndSbj;
    std::minstd_rand random_{20261223u};
};

// Circles its own centre a quarter turn per second while the finger stays upright.
class FingerNav : public Component {
  public:
    Ref<GameObject> finger;

  protected:
    void Start() override { _transform = Ref<GameObject>(&gameObject()); }
    void Update() override;

  private:
    Ref<GameObject> _transform;
};

// The time offset, in seconds, of the faces below it.
class FaceAnim : public Component {
  public:
    float Offset = 0;
};

// When it starts, restarts every animator below it (its own included) in its current state
// at _parent's Offset modulo that state's length, so faces with different offsets move out
// of step. Without a _parent the animators keep their own start.
class FaceGroup : public Component {
  public:
    Ref<FaceAnim> _parent;

  protected:
    void Start() override;
};

// Pulses between full and half size forever.
class ImageScale : public Component {
  protected:
    void Start() override;
};

class GlobalConfig {
  public:
    // The Japanese-locale variants are switched off.
    static bool IsLocaleJP() { return false; }
};

}  // namespace vindrel
