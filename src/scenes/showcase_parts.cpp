#include "scenes/showcase_parts.h"

#include <cmath>

#include "engine/game_object.h"

namespace vindrel {

Vec2 ShowcasePen::PathAt(float u) {
    // A kite string: a loose S that curls once near its end.
    const float x = -330 + 620 * u;
    const float y = 200 * std::sin(u * 1.6f * PI) - 140 * u;
    const float curl = std::max(0.0f, (u - 0.6f) / 0.4f);
    const float a = curl * 2 * PI;
    return {x + 80 * std::sin(a) * curl, y + 80 * (1 - std::cos(a)) * curl};
}

void ShowcasePen::Begin() {
    drawing_ = true;
    finished_ = false;
    if (LineRenderer* line = _line.get()) line->SetPositionCount(0);
    if (ParticleSystem* dust = _dust.get()) dust->Play();
    if (GameObject* cursor = _cursor.get()) cursor->SetActive(true);
    Extend(0);
}

void ShowcasePen::Extend(float u) {
    GameObject* area = _area.get();
    LineRenderer* line = _line.get();
    if (!area || !line) return;
    const Vec3 p = area->transform().TransformPoint(PathAt(u));
    const int n = line->positionCount();
    // A point per frame, as a finger would give, but none on top of the last.
    if (n > 0 && Vec2::Distance(line->GetPosition(n - 1).xy(), p.xy()) < 3) return;
    line->SetPositionCount(n + 1);
    line->SetPosition(n, p);
    if (ParticleSystem* dust = _dust.get()) dust->transform().SetPosition(p + Vec3{0, 0, -0.01f});
    if (GameObject* cursor = _cursor.get()) cursor->transform().SetPosition(p);
}

void ShowcasePen::Finish() {
    Extend(1);
    drawing_ = false;
    finished_ = true;
    if (ParticleSystem* dust = _dust.get()) dust->Stop();
    if (GameObject* cursor = _cursor.get()) cursor->SetActive(false);
    for (Ref<ParticleSystem>& c : _crackers) {
        if (ParticleSystem* cracker = c.get()) {
            cracker->Stop();
            cracker->Clear();
            cracker->Play();
        }
    }
}

void ShowcasePen::Update() {
    if (!drawing_ && !finished_) Begin();
    elapsed_ += time().deltaTime;
    if (drawing_) {
        if (elapsed_ >= drawSeconds)
            Finish();
        else
            Extend(elapsed_ / drawSeconds);
    } else if (elapsed_ >= drawSeconds + holdSeconds) {
        elapsed_ = 0;
        Begin();
    }
}

void ShowcaseBeat::Update() {
    Animator* animator = _animator.get();
    if (!animator) return;
    elapsed_ = std::fmod(elapsed_ + time().deltaTime, period);
    const bool on = elapsed_ >= onAt && elapsed_ < offAt;
    if (on == on_) return;
    on_ = on;
    animator->Play(on ? _on : _off, 0, 0);
}

void ShowcaseOffsets::Start() {
    float offset = 0;
    for (Animator* a : gameObject().GetComponentsInChildren<Animator>()) {
        const AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
        if (info.length > 0) a->Play(info.name, 0, std::fmod(offset, info.length) / info.length);
        offset += step;
    }
}

}  // namespace vindrel
