/*
 * Passes clicks and animator states through, doing without whichever part is unset.
 */
#include "game/stage/hint_btn.h"

namespace vindrel {

Observable<Unit> HintBtn::OnClickAsObservable() const {
    if (_btnHint) return _btnHint->OnClickAsObservable();
    // Never emits, so a caller can subscribe without checking for a button.
    return Observable<Unit>([](Observer<Unit>) { return Subscription(); });
}

void HintBtn::Shake() {
    if (_animator) _animator->Play(SHAKE, 0, 0);
}

void HintBtn::ResetAnimation() {
    if (_animator) _animator->Play(NORMAL, 0, 0);
}

}  // namespace vindrel
