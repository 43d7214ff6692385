// HintBtn: the hint button with its "Normal" and "Shake" animator states.
#pragma once
#include "engine/component.h"
#include "engine/effects/animator.h"
#include "engine/reactive.h"
#include "engine/ui/button.h"

namespace vindrel {

class HintBtn : public Component {
  public:
    Ref<Button> _btnHint;
    Ref<Animator> _animator;
    static constexpr const char* NORMAL = "Normal";
    static constexpr const char* SHAKE = "Shake";

    Observable<Unit> OnClickAsObservable() const;
    void Shake();
    void ResetAnimation();
};

}  // namespace vindrel
