/*
 * Moves the stage's feedback objects by tweens, a per-frame turn and animator restarts. The coin
 * flight is the part with an order to keep: PlayAnimation places or creates the coins and queues a
 * tween sequence for each, and each sequence ends in Land, which raises the wallet to that coin's
 * running total. Landings must come in index order, because the total and the end event are both
 * worked out from the index.
 */
#include "game/stage/feedback.h"

#include <cmath>

#include "engine/effects/animator.h"
#include "engine/log.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "game/foundation/total_coin_observer.h"
#include "game/ui/game_sound.h"
#include "game/ui/taptic_active_manager.h"

namespace vindrel {

// Without From nothing flies: the wallet keeps its value and no end event comes. Without Target
// the coins return to where they began and still pay.
void DiamondAnimator::PlayAnimation(int prevCount, int nextCount) {
    if (!From) return;
    Vec3 s = From->transform().position();
    Vec3 target = Target ? Target->transform().position() : s;
    int count = int(Diamonds.size());
    for (int i = 0; i < count; ++i) {
        GameObject* coin = Diamonds[size_t(i)].get();
        if (coin) {
            coin->transform().SetPosition(s);
            coin->SetActive(true);
        } else {
            // Under the animator, at its place in the drawing order: a panel opened while the
            // coins fly (the stage list) covers them.
            coin = &world().Instantiate(*From, &gameObject());
            coin->transform().SetPosition(s);
            coin->transform().SetRotation(0);
            coin->SetActive(true);
            Diamonds[size_t(i)] = Ref<GameObject>(coin);
        }
    }
    std::uniform_real_distribution<float> jitter(-10.f, 10.f);
    for (int i = 0; i < count; ++i) {
        GameObject& coin = *Diamonds[size_t(i)];
        float rx = jitter(random_), ry = jitter(random_);
        Sequence sequence = MakeSequence(world());
        sequence.Append(DOMove(coin.transform(), s + Vec3{rx, ry, 0}, 0.4f).SetEase(Ease::OutQuad));
        // The growing pause staggers the landings: coin i lands 1.15 + 0.04 * i seconds after the
        // start, so of 10 coins the first lands at 1.15 s and the last at 1.51 s.
        sequence.AppendInterval(0.05f + 0.04f * float(i));
        sequence.Append(DOMove(coin.transform(), target, 0.7f)
                            .SetEase(Ease::OutCubic)
                            .OnComplete([self = Ref<DiamondAnimator>(this), i, count, prevCount, nextCount] {
                                if (self) self->Land(i, count, prevCount, nextCount);
                            }));
    }
}

void DiamondAnimator::Land(int index, int count, int prevCount, int nextCount) {
    if (GameObject* coin = Diamonds[size_t(index)].get()) coin->SetActive(false);
    // The share of the payment landed so far, in whole coins (a float loses coins past 2^24):
    // with 10 coins and 10 coins paid, one a landing; the last landing pays the rest.
    const int64_t paid = (int64_t(nextCount) - prevCount) * (index + 1) / count;
    // Going from 5 to 30 with 10 coins, index 0 has paid 25 * 1 / 10 = 2, so the wallet shows 7;
    // index 9 has paid all 25, so it shows 30.
    const int value = int(int64_t(prevCount) + paid);
    if (TotalCoinObserver* wallet = TotalCoinObserver::Singleton.get()) wallet->Coin.SetValue(value);
    if (TapticActiveManager* taptic = TapticActiveManager::Instance(world())) taptic->Impact();
    GameSound::Play(GameSound::COIN);
    if (index + 1 == count) _animEndSbj.OnNext({});
}

void FingerNav::Update() {
    if (!_transform) return;
    _transform->transform().Rotate(-90.f * time().deltaTime);
    if (finger) finger->transform().SetRotation(90.f);
}

void FaceGroup::Start() {
    if (!_parent) {
        LogWarning("FaceGroup on " + gameObject().Path() + ": no FaceAnim; its faces keep their own start");
        return;
    }
    // An infinite or NaN offset would make fmod return NaN, so it counts as 0.
    const double offset = std::isfinite(_parent->Offset) ? _parent->Offset : 0.0;
    for (Animator* animator : gameObject().GetComponentsInChildren<Animator>(true)) {
        const AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
        if (state.name.empty()) continue;
        // fmod keeps the sign of the offset: with a length of 4, an offset of -1 stays -1, the
        // next line lifts it to 3, and Play gets 3 / 4 = 0.75.
        double at = state.length > 0 ? std::fmod(offset, double(state.length)) : 0.0;
        if (at < 0) at += state.length;
        animator->Play(state.name, 0, state.length > 0 ? float(at / state.length) : 0.f);
    }
}

void ImageScale::Start() {
    transform().SetLocalScale({1, 1, 1});
    Sequence pulse = MakeSequence(world());
    pulse.Append(DOScale(transform(), 0.5f, 0.4f)).Append(DOScale(transform(), 1.0f, 0.4f));
    // Each 0.8 s round ends at the size it began with, so the repeat shows no jump.
    pulse.SetLoops(-1);
}

}  // namespace vindrel
