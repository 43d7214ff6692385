/*
 * Tints a button by its state and publishes its clicks. The pointer handlers and SetInteractable
 * change the flags, then Refresh takes the colour StateColor derives from them and either applies
 * it or starts a fade that Update advances. Taps and Click() both go through Press, which notifies
 * the button's own listeners and then a feed shared through the world's context.
 */
#include "engine/ui/button.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"
#include "engine/world_context.h"

namespace vindrel {

void Button::Awake() {
    if (!targetGraphic) targetGraphic = Ref<Graphic>(GetComponent<Graphic>());
}

void Button::OnEnable() {
    Refresh(true);
}

// Forgets the pointer because the event system skips handlers that are not live: a release missed
// meanwhile would leave the button looking pressed on its return.
void Button::OnDisable() {
    pointerDown_ = pointerInside_ = false;
    fading_ = false;
    if (Graphic* g = targetGraphic.get()) g->SetTint(Color::White());
}

void Button::SetInteractable(bool on) {
    if (on == interactable_) return;
    interactable_ = on;
    // Otherwise, making the button interactable again under the same finger would show it pressed.
    if (!on) pointerDown_ = false;
    if (isActiveAndEnabled()) Refresh(false);
}

void Button::SetColors(const ColorBlock& colors) {
    colors_ = colors;
    // Going instant ends a running fade, which would otherwise continue toward the old colours.
    if (isActiveAndEnabled()) Refresh(true);
}

Subscription Button::AddListener(std::function<void()> listener) {
    return onClick_.Subscribe([listener = std::move(listener)](const Unit&) { listener(); });
}

namespace {
struct ButtonClickFeed {
    EventStream<Unit> clicks;
};
}  // namespace

Observable<Unit> Button::AnyClick(World& world) {
    return world.context().Get<ButtonClickFeed>().clicks.AsObservable();
}

void Button::Press() {
    if (!interactable_ || !isActiveAndEnabled()) return;
    World& w = world();  // a listener may destroy the button
    onClick_.OnNext(Unit{});
    w.context().Get<ButtonClickFeed>().clicks.OnNext(Unit{});
}

void Button::Click() {
    if (!interactable_ || !isActiveAndEnabled()) {
        LogWarning("Button.Click: '" + gameObject().Path() + "' is " +
                   (interactable_ ? "not active" : "not interactable") + "; the click is ignored");
        return;
    }
    Press();
}

void Button::OnPointerDown(PointerEventData&) {
    if (!interactable_) return;
    pointerDown_ = true;
    Refresh(false);
}

void Button::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
    Refresh(false);
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    Refresh(false);
}

// pointerDown_ stays set, so sliding back in before the release shows the pressed colour again.
void Button::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    Refresh(false);
}

Color Button::StateColor() const {
    Color c = !interactable_ ? colors_.disabledColor
              : isPressed()  ? colors_.pressedColor
                             : colors_.normalColor;
    // The multiplier scales alpha too: at 1.5 the default disabled colour's 0.784 becomes 1.176,
    // capped to 1, and its alpha 0.5 becomes 0.75.
    const float m = colors_.colorMultiplier;
    return {std::min(c.r * m, 1.f), std::min(c.g * m, 1.f), std::min(c.b * m, 1.f), std::min(c.a * m, 1.f)};
}

void Button::Refresh(bool instant) {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    const Color target = StateColor();
    if (instant || colors_.fadeDuration <= 0) {
        fading_ = false;
        g->SetTint(target);
        return;
    }
    // Restarting a fade already heading there would reset its clock and delay its end.
    if (fading_ && target == fadeTo_) return;
    // Starting from the tint on screen keeps a change of state in mid-fade from jumping.
    fadeFrom_ = g->tint();
    fadeTo_ = target;
    fadeElapsed_ = 0;
    fading_ = !(fadeFrom_ == fadeTo_);
}

void Button::Update() {
    if (!fading_) return;
    Graphic* g = targetGraphic.get();
    if (!g) {
        fading_ = false;
        return;
    }
    fadeElapsed_ += time().unscaledDeltaTime;
    const float t = std::min(fadeElapsed_ / colors_.fadeDuration, 1.f);
    g->SetTint(Lerp(fadeFrom_, fadeTo_, t));
    if (t >= 1) fading_ = false;
}

}  // namespace vindrel
