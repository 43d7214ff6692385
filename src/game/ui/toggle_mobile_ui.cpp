/*
 * Draws Value as a track colour and a knob position through a single tween sequence; Start,
 * SetValue and SwitchToggle all draw through UpdateToggle.
 */
#include "game/ui/toggle_mobile_ui.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/ui/image.h"
#include "engine/world.h"

namespace vindrel {

void ToggleMobileUI::Start() {
    isStarted = true;
    // The sign is dropped, so the scene may leave the knob on either side: -40 and 40 both give
    // 40, with on at 40 and off at -40.
    if (handle) handlePosX = std::fabs(handle->transform().anchoredPosition().x);
    UpdateToggle(0);
}

void ToggleMobileUI::UpdateToggle(float duration) {
    const Color color = Value ? ON_BG_COLOR : OFF_BG_COLOR;
    const float x = Value ? handlePosX : -handlePosX;
    // A running animation ends first, so the new one starts from where the last one was going.
    if (sequence.IsActive()) sequence.Complete();
    sequence = MakeSequence(world());
    if (Image* track = backgroundImage.get()) {
        // The callbacks hold this Ref and test it at each call.
        Ref<Image> image(track);
        sequence.Append(To(
            world(), TweenOwner(*track), [image] { return image ? image->color() : Color::White(); },
            [image](Color c) {
                if (image) image->SetColor(c);
            },
            color, duration));
    }
    if (GameObject* knob = handle.get()) sequence.Join(DOAnchorPosX(knob->transform(), x, duration * 0.5f));
    sequence.SetUpdate(true);
    if (duration <= 0) sequence.Complete();  // drawn at once, this frame
}

void ToggleMobileUI::SetValue(bool value) {
    Value = value;
    // Before Start handlePosX may still be 0, which would centre the knob; Start draws the stored
    // Value instead.
    if (isStarted) UpdateToggle(0);
}

void ToggleMobileUI::SwitchToggle() {
    Value = !Value;
    UpdateToggle(SWITCH_DURATION);
    OnValueChanged.OnNext(Value);
}

}  // namespace vindrel
