/*
 * Puts the picture, the tap target and a two-state animator on one object, then hands the button
 * and the animator to HintBtn by reference. Both clips and their states are named from HintBtn's
 * own constants, so builder and component share one spelling. The hand is a child of the button,
 * yet it is also returned, so that the caller can switch it by itself.
 */
#include "scenes/game/hint.h"

#include "engine/effects/animator.h"
#include "game/stage/feedback.h"
#include "game/stage/hint_btn.h"
#include "scenes/scene_kit.h"

namespace vindrel {

namespace {

void AddShakeStates(Animator& animator) {
    AnimationClip normal;
    normal.name = HintBtn::NORMAL;
    normal.length = 1;
    // Flat curves over the same three properties that the shake drives: playing this state brings
    // rotation back to 0 and scale to 1, even if a shake was cut short.
    normal.Add("", AnimatedProperty::LocalRotation, AnimationCurve::Make({{0, 0}, {1, 0}}));
    normal.Add("", AnimatedProperty::LocalScaleX, AnimationCurve::Make({{0, 1}, {1, 1}}));
    normal.Add("", AnimatedProperty::LocalScaleY, AnimationCurve::Make({{0, 1}, {1, 1}}));
    AnimationClip shake;
    shake.name = HintBtn::SHAKE;
    // The motion is over at 0.48 s; the last keys hold the rest pose for the remaining 0.72 s.
    shake.length = 1.2f;
    shake.Add(
        "", AnimatedProperty::LocalRotation,
        AnimationCurve::Make(
            {{0, 0}, {0.08f, 14}, {0.16f, -14}, {0.24f, 12}, {0.32f, -12}, {0.40f, 6}, {0.48f, 0}, {1.2f, 0}},
            Interpolation::Smooth));
    shake.Add("", AnimatedProperty::LocalScaleX,
              AnimationCurve::Make({{0, 1}, {0.2f, 1.12f}, {0.48f, 1}, {1.2f, 1}}));
    shake.Add("", AnimatedProperty::LocalScaleY,
              AnimationCurve::Make({{0, 1}, {0.2f, 1.12f}, {0.48f, 1}, {1.2f, 1}}));
    animator.AddState(HintBtn::NORMAL, normal);
    animator.AddState(HintBtn::SHAKE, shake);
}

}  // namespace

HintRefs BuildHint(SceneKit& kit, GameObject& root) {
    GameObject& hintObject = kit.PinBottom(kit.Node("BtnHint", &root, {390, -700}, {160, 160}));
    Image& hintImage = hintObject.AddComponent<Image>();
    hintImage.SetSprite(kit.Art("ui/btn_hint.png"));
    Button& hintButton = hintObject.AddComponent<Button>();
    hintButton.targetGraphic = Ref<Graphic>(&hintImage);
    Animator& hintAnimator = hintObject.AddComponent<Animator>();
    AddShakeStates(hintAnimator);
    HintBtn& hintBtn = hintObject.AddComponent<HintBtn>();
    hintBtn._btnHint = Ref<Button>(&hintButton);
    hintBtn._animator = Ref<Animator>(&hintAnimator);
    // The pointer belongs to the button: hidden with it once the day is solved or the answer
    // shown, so it never points at nothing (nor keeps the screen redrawing).
    Image& hintHead = kit.Picture("HintBtnHead", &hintObject, "ui/hint_btn_head.png", {}, {120, 152});
    hintHead.gameObject().AddComponent<ImageScale>();
    // Fractions of 150 × 190, with y turned over because pivots count from the bottom: 45 across
    // gives 0.3, 8 down gives about 0.958. In the 120 × 152 box that is 36 from the left and 6.4
    // below the top, and this point is what lands on (5, -90).
    hintHead.transform().SetPivot({45.f / 150.f, 1 - 8.f / 190.f});
    hintHead.transform().SetAnchoredPosition({5, -90});
    return {hintBtn, hintHead.gameObject()};
}

}  // namespace vindrel
