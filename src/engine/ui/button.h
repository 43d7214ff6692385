// Button: a clickable element. It tints its target graphic by state (normal, pressed while
// the pointer is down on it and inside it, disabled when not interactable), fading over
// colors.fadeDuration of unscaled time, and publishes a click when the pointer is released
// over it (or on Click()). A button that is not interactable, or not live, ignores clicks.
// There is no hover colour: on a touch screen the last touched button would stay lit.
#pragma once
#include <functional>

#include "engine/reactive.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace vindrel {

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;  // seconds; 0 changes at once
};

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler {
  public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // The graphic tinted by state; when left empty, the first Graphic on the button's object.
    Ref<Graphic> targetGraphic;
    const ColorBlock& colors() const { return colors_; }
    void SetColors(const ColorBlock& colors);

    // Called on every click until the subscription ends.
    Subscription AddListener(std::function<void()> listener);
    Observable<Unit> OnClickAsObservable() const { return onClick_.AsObservable(); }
    // Every click of any button of `world`, after that button's own listeners have run (so a
    // switch's new state is already in place for whoever listens here: the game's tap sound).
    static Observable<Unit> AnyClick(World& world);
    // A click as if tapped (automation); ignored, with a warning, when the button cannot be clicked.
    void Click();
    bool isPressed() const { return pointerDown_ && pointerInside_ && interactable_; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    Color StateColor() const;
    void Refresh(bool instant);
    void Press();

    EventStream<Unit> onClick_;
    ColorBlock colors_;
    bool interactable_ = true;
    bool pointerDown_ = false;
    bool pointerInside_ = false;
    Color fadeFrom_, fadeTo_;
    float fadeElapsed_ = 0;
    bool fading_ = false;
};

}  // namespace vindrel
