/*
 * Runs small timed effects by adding each frame's deltaTime to a clock of their own. The pen is a
 * state machine: scripted and pointer points both pass through Begin, Extend and Finish, and
 * byHand_ decides which source feeds them. The other clocks are compared with thresholds that
 * trigger an animator, a painter or a card flip. References are read at the moment of use, and a
 * null one skips its effect.
 */
#include "scenes/showcase_parts.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "game/stage/flip_test.h"
#include "game/stage/painter.h"

namespace vindrel {

Vec2 ShowcasePen::PathAt(float u) {
    // A kite string: a loose S that curls once near its end.
    const float x = -330 + 620 * u;
    const float y = 200 * std::sin(u * 1.6f * PI) - 140 * u;
    // The curl is off up to u = 0.6. At u = 0.8 curl is 0.5 and a is PI, which lifts the point by
    // 80; at u = 1 the full turn adds nothing, so the stroke ends on the plain S.
    const float curl = std::max(0.0f, (u - 0.6f) / 0.4f);
    const float a = curl * 2 * PI;
    return {x + 80 * std::sin(a) * curl, y + 80 * (1 - std::cos(a)) * curl};
}

Vec3 ShowcasePen::ScriptPoint(float u) const {
    return transform().TransformPoint(PathAt(u));
}

Vec3 ShowcasePen::PointerPoint(const PointerEventData& data) const {
    return world().ScreenToWorld(data.position);
}

void ShowcasePen::Restart() {
    byHand_ = false;
    elapsed_ = 0;
    Begin(ScriptPoint(0));
}

void ShowcasePen::Begin(Vec3 world) {
    drawing_ = true;
    finished_ = false;
    // Emptying the line first lets Extend store the new first point, wherever the last stroke
    // ended.
    if (LineRenderer* line = _line.get()) line->SetPositionCount(0);
    if (ParticleSystem* dust = _dust.get()) dust->Play();
    if (GameObject* cursor = _cursor.get()) cursor->SetActive(true);
    Extend(world);
}

void ShowcasePen::Extend(Vec3 p) {
    LineRenderer* line = _line.get();
    if (!line) return;
    // Distance is taken from the last stored point, so slow movement adds up until it reaches 3
    // units. Dust and cursor move only when a point is stored.
    const int n = line->positionCount();
    // A point per frame or move, as a finger gives, but none on top of the last.
    if (n > 0 && Vec2::Distance(line->GetPosition(n - 1).xy(), p.xy()) < 3) return;
    line->SetPositionCount(n + 1);
    line->SetPosition(n, p);
    if (ParticleSystem* dust = _dust.get()) dust->transform().SetPosition(p + Vec3{0, 0, -0.01f});
    if (GameObject* cursor = _cursor.get()) cursor->transform().SetPosition(p);
}

void ShowcasePen::Finish() {
    drawing_ = false;
    finished_ = true;
    // From here the same clock measures the hold.
    elapsed_ = 0;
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

void ShowcasePen::OnPointerDown(PointerEventData& data) {
    byHand_ = true;
    Begin(PointerPoint(data));
}

void ShowcasePen::OnDrag(PointerEventData& data) {
    if (byHand_ && drawing_) Extend(PointerPoint(data));
}

void ShowcasePen::OnPointerUp(PointerEventData& /*data*/) {
    if (!byHand_ || !drawing_) return;
    Finish();
    // finished_ is still set, so Update holds the hand-drawn stroke for holdSeconds before the
    // script returns.
    byHand_ = false;
}

void ShowcasePen::Update() {
    if (byHand_) return;
    // Both flags are false only before the first stroke.
    if (!drawing_ && !finished_) {
        Restart();
        return;
    }
    elapsed_ += time().deltaTime;
    if (drawing_) {
        Extend(ScriptPoint(std::min(elapsed_ / drawSeconds, 1.0f)));
        if (elapsed_ >= drawSeconds) Finish();
    } else if (elapsed_ >= holdSeconds) {
        Restart();
    }
}

void ShowcaseBeat::Update() {
    Animator* animator = _animator.get();
    if (!animator) return;
    // The remainder carries over: with period 3, 2.9 + 0.2 becomes 0.1.
    elapsed_ = std::fmod(elapsed_ + time().deltaTime, period);
    const bool on = elapsed_ >= onAt && elapsed_ < offAt;
    // Playing from time 0 on every frame would freeze the state at its start.
    if (on == on_) return;
    on_ = on;
    animator->Play(on ? _on : _off, 0, 0);
}

void ShowcaseOffsets::Start() {
    float offset = 0;
    for (Animator* a : gameObject().GetComponentsInChildren<Animator>()) {
        const AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
        // Play gets a fraction of the length: offset 0.7 in a 0.5 second state gives 0.2 / 0.5 =
        // 0.4. A zero length would divide by zero.
        if (info.length > 0) a->Play(info.name, 0, std::fmod(offset, info.length) / info.length);
        offset += step;
    }
}

void ShowcaseProgress::Start() {
    Show(0);
}

void ShowcaseProgress::Update() {
    elapsed_ += time().deltaTime;
    // An empty row must return here, before the modulo by its size.
    if (elapsed_ < stepSeconds || _parts.empty()) return;
    elapsed_ -= stepSeconds;
    Show((current_ + 1) % static_cast<int>(_parts.size()));
}

void ShowcaseProgress::Show(int current) {
    current_ = current;
    for (size_t i = 0; i < _parts.size(); ++i) {
        Animator* a = _parts[i].get();
        if (!a) continue;
        a->SetFloat("Speed", static_cast<int>(i) == current ? 1.0f : 0.0f);
        a->CrossFade(a->GetCurrentAnimatorStateInfo(0).name, 0);
    }
}

void ShowcaseCounter::Add(int amount) {
    value += amount;
    if (Text* label = _label.get()) label->SetText("+ " + std::to_string(value));
}

Vec2 ShowcaseScribble::PathAt(float u, Vec2 size) {
    // A handwritten flourish: a wave with three small loops, left to right.
    const float a = u * 6 * PI;
    return {size.x * (0.08f + 0.78f * u) + 0.08f * size.x * std::sin(a),
            size.y * (0.5f + 0.28f * std::cos(a) - 0.1f * std::sin(u * PI))};
}

void ShowcaseScribble::Update() {
    Painter* painter = _painter.get();
    if (!painter || drawn_ >= 1) return;
    elapsed_ += world().time().deltaTime;
    const float u = std::clamp((elapsed_ - startAt) / drawSeconds, 0.0f, 1.0f);
    // Covers the wait before startAt, where u stays 0, and frames without progress.
    if (u <= drawn_) return;
    const Vec2 size{float(painter->texture.width), float(painter->texture.height)};
    Vec2 from = PathAt(drawn_, size), to = PathAt(u, size);
    // The brush goes from the new point back towards the last one, as a drag does.
    painter->LineTo(Vec3(from), Vec3(to), painter->lineColor);
    painter->Apply();
    drawn_ = u;
}

void ShowcaseFlipper::Flip() {
    if (FlipTest* flip = _flip.get()) flip->Flip();
}

void ShowcaseFlipper::Update() {
    elapsed_ += world().time().deltaTime;
    if (next_ < 0) next_ = firstAt;
    if (elapsed_ < next_) return;
    // Stepping from the planned time avoids drift: 0.8, 3.8, 6.8. A Flip() from outside leaves
    // this schedule alone.
    next_ += period;
    Flip();
}

}  // namespace vindrel
