// ToggleMobileUI: a sliding on/off switch. The track is tinted green when on and light grey
// when off; the knob sits at +handlePosX (on) or -handlePosX (off) from the track's centre.
// A player's click (SwitchToggle) animates the change and tells OnValueChanged; SetValue only
// shows a value (loading a saved one), without animation and without telling anyone.
// The animation plays on unscaled time, so a switch still slides while the game clock is paused.
#pragma once
#include "engine/component.h"
#include "engine/reactive.h"
#include "engine/tween.h"

namespace vindrel {

class GameObject;
class Image;

class ToggleMobileUI : public Component {
  public:
    Ref<Image> backgroundImage;  // the track
    Ref<GameObject> handle;      // the knob, moved along x
    bool Value = false;
    float handlePosX = 0;  // |x| of the knob's anchored position at start
    Sequence sequence;
    static constexpr Color OFF_BG_COLOR{0.92f, 0.92f, 0.92f, 1};
    static constexpr Color ON_BG_COLOR{0.2f, 0.84f, 0.3f, 1};
    static constexpr float SWITCH_DURATION = 0.36f;
    EventStream<bool> OnValueChanged;  // every change the player makes
    bool isStarted = false;

    // Shows `value` at once; OnValueChanged is not told.
    void SetValue(bool value);
    // Flips the value with the switch animation and tells OnValueChanged (the click handler).
    void SwitchToggle();
    // Draws the current value: the track's colour over `duration`, the knob over half of it.
    void UpdateToggle(float duration);

  protected:
    void Start() override;
};

}  // namespace vindrel
