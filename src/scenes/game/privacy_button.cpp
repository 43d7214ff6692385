/*
 * Builds a labelled plate button pinned to the bottom and routes its taps to the
 * PrivacyPolicyButton component on the same object.
 */
#include "scenes/game/privacy_button.h"

#include "game/ui/privacy_policy_button.h"
#include "scenes/scene_kit.h"

namespace vindrel {

PrivacyPolicyButton& BuildPrivacyPolicyButton(SceneKit& kit, GameObject& root) {
    Button& button =
        kit.PictureButton("PrivacyPolicyBtn", &root, "ui/button_plate.png", {0, -872}, {230, 88});
    kit.PinBottom(button.gameObject());
    kit.Label("Label", &button.gameObject(), "隐私政策", 38, {0, 4}, {200, 70}, palette::WHITE);
    PrivacyPolicyButton& privacy = button.gameObject().AddComponent<PrivacyPolicyButton>();
    // The Ref is tested at each tap, so a tap after the component has gone does nothing.
    button
        .AddListener([self = Ref<PrivacyPolicyButton>(&privacy)] {
            if (self) self->ClickPrivacyPolicy();
        })
        .AddTo(button);
    return privacy;
}

}  // namespace vindrel
