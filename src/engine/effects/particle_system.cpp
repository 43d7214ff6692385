/*
 * Emits, moves and draws sprite particles. LateUpdate runs Simulate, which steps the living
 * particles, drops the dead and then creates new ones through Spawn; Populate turns what is left
 * into quads. Births get their own time and place within the frame, between the emitter's last
 * position and its present one, so a fast emitter leaves a trail and not clumps. Stop ends
 * emission only, and particles already born live out their time.
 */
#include "engine/effects/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/effects/effect_draw.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/ui_painter.h"

namespace vindrel {

namespace {

constexpr float MIN_DURATION = 0.05f;  // a shorter cycle would make looping spin

// 0 degrees gives (0, 1) and 90 gives (-1, 0).
Vec2 Direction(float degrees) {  // "up" turned counter-clockwise
    const float r = degrees * PI / 180.0f;
    return {-std::sin(r), std::cos(r)};
}

}  // namespace

// Keys must be in ascending time. Two keys at one time make a step: that exact time takes the
// first colour, and later times go on from the second.
Color Gradient::Evaluate(float t) const {
    if (keys.empty()) return Color::White();
    if (t <= keys.front().time) return keys.front().color;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            const float f = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
            return Lerp(keys[i - 1].color, keys[i].color, f);
        }
    }
    return keys.back().color;
}

// With fadeFrom 0.5, a time of 0.75 is half way from white to clear. With 1 the colour stays white
// to the end, as the white key at 1 is met first.
Gradient Gradient::FadeOut(float fadeFrom) {
    return Gradient{
        {{0, Color::White()}, {std::clamp(fadeFrom, 0.0f, 1.0f), Color::White()}, {1, Color::Clear()}}};
}

ParticleSystem::ParticleSystem() {
    SetRaycastTarget(false);
}

void ParticleSystem::SetSprite(const Sprite& sprite) {
    if (sprite == sprite_) return;
    sprite_ = sprite;
    Touch();
}

std::vector<ParticleSystem*> ParticleSystem::Targets(bool withChildren) {
    if (!withChildren) return {this};
    return gameObject().GetComponentsInChildren<ParticleSystem>(true);
}

// A system still playing is left alone, so repeated calls do not restart its cycle.
void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* s : Targets(withChildren)) {
        if (s->playing_) continue;
        // With particles still alive the random sequence goes on from where it was.
        if (s->particles_.empty()) s->random_.Reseed(s->main.randomSeed);
        s->playing_ = s->emitting_ = true;
        s->time_ = 0;
        s->delayLeft_ = std::max(s->main.startDelay, 0.0f);
        s->rateCarry_ = s->distanceCarry_ = 0;
        s->emitterKnown_ = false;  // where it was before this play is no path to emit along
        s->Touch();
    }
}

void ParticleSystem::Stop(bool withChildren) {
    for (ParticleSystem* s : Targets(withChildren)) s->playing_ = s->emitting_ = false;
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* s : Targets(withChildren)) {
        if (s->particles_.empty()) continue;
        s->particles_.clear();
        s->Touch();
    }
}

// Works without Play, from the emitter's present place.
void ParticleSystem::Emit(int count) {
    const Emitter at = EmitterNow();
    for (int i = 0; i < count; ++i) Spawn(at, 0);
    Touch();
}

// Local particles are kept relative to the object and follow it, as Populate applies the
// transform. World particles are fixed where they were born.
ParticleSystem::Emitter ParticleSystem::EmitterNow() const {
    if (main.simulationSpace == SimulationSpace::Local) return {shape.offset, shape.rotation};
    return {transform().TransformPoint(shape.offset).xy(), transform().rotation() + shape.rotation};
}

void ParticleSystem::Step(Particle& p, float dt) const {
    p.age += dt;
    p.velocity += main.gravity * dt;
    // The exponential makes drag independent of how time is split: two steps of 0.5 slow a
    // particle as much as one of 1.
    if (main.drag > 0) p.velocity = p.velocity * std::exp(-main.drag * dt);
    p.position += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
}

void ParticleSystem::Spawn(const Emitter& from, float age) {
    // A birth over the limit is dropped, not put off; the emission loops still count it as born.
    if (particleCount() >= main.maxParticles) return;
    Particle p;
    Vec2 dir;
    if (shape.shape == EmitShape::Circle) {
        // The square root spreads births evenly over the disc. A quarter of the area lies within
        // half the radius, and the root of 0.25 is 0.5; without it they would crowd the centre.
        const float r = std::max(shape.radius, 0.0f) * std::sqrt(random_.Value());
        dir = Direction(from.rotation + random_.Range(0, 360));
        p.position = from.position + dir * r;
    } else {
        const Vec2 up = Direction(from.rotation);
        const Vec2 across{up.y, -up.x};
        p.position = from.position + across * random_.Range(-shape.radius, shape.radius);
        dir = Direction(from.rotation + random_.Range(-shape.angle, shape.angle));
    }
    p.velocity = dir * main.startSpeed.Pick(random_);
    // The minimum keeps Populate from dividing the age by zero.
    p.lifetime = std::max(main.startLifetime.Pick(random_), 1e-3f);
    p.size = main.startSize.Pick(random_);
    p.rotation = main.startRotation.Pick(random_);
    // Picked even when the module is off, so switching it does not shift the random numbers used
    // after it.
    const float spin = rotationOverLifetime.angularVelocity.Pick(random_);
    p.angularVelocity = rotationOverLifetime.enabled ? spin : 0;
    p.color = main.startColor;
    if (!main.startColorChoices.empty()) {
        const size_t n = main.startColorChoices.size();
        // The min covers a random value that rounds up to index n, one past the last choice.
        p.color = p.color * main.startColorChoices[std::min(size_t(random_.Value() * float(n)), n - 1)];
    }
    // A particle born earlier in the frame is moved on to the frame's end, and is not stored if it
    // has already outlived its lifetime.
    if (age > 0) Step(p, age);
    if (p.age < p.lifetime) particles_.push_back(p);
}

// rateCarry_ is the part of the next particle already earned. At rate 10 with carry 0.5 and a span
// of 0.12, one is born at 0.05; the next would come at 0.15, so the carry becomes 0.5 + 1.2 - 1 =
// 0.7.
void ParticleSystem::EmitOverTime(float frameDt, float segStart, float span, const Emitter& before,
                                  const Emitter& after) {
    auto at = [&](float frameTime) {  // the emitter at a time within the frame
        const float f = frameDt > 0 ? std::clamp(frameTime / frameDt, 0.0f, 1.0f) : 1.0f;
        return Emitter{Lerp(before.position, after.position, f), Lerp(before.rotation, after.rotation, f)};
    };
    const float rate = emission.rateOverTime;
    if (rate > 0 && span > 0) {
        const float step = 1.0f / rate;
        float next = (1.0f - rateCarry_) * step;
        int born = 0;
        for (; next <= span; next += step, ++born) Spawn(at(segStart + next), frameDt - (segStart + next));
        // The clamp absorbs rounding when the loop's count and the product disagree slightly.
        rateCarry_ = std::clamp(rateCarry_ + rate * span - float(born), 0.0f, 1.0f);
    }
}

// The same carry, by path length instead of time. At 0.1 per unit, 25 units and no carry, births
// fall at 10 and 20 with ages of 0.6 and 0.2 of the frame, and 0.5 is carried on.
void ParticleSystem::EmitOverDistance(float frameDt, const Emitter& before, const Emitter& after) {
    const float perUnit = emission.rateOverDistance;
    const float distance = Vec2::Distance(before.position, after.position);
    if (perUnit <= 0 || distance <= 0 || main.simulationSpace != SimulationSpace::World) return;
    const float step = 1.0f / perUnit;
    float next = (1.0f - distanceCarry_) * step;
    int born = 0;
    for (; next <= distance; next += step, ++born) {
        const float f = next / distance;
        Spawn({Lerp(before.position, after.position, f), Lerp(before.rotation, after.rotation, f)},
              frameDt * (1.0f - f));
    }
    distanceCarry_ = std::clamp(distanceCarry_ + perUnit * distance - float(born), 0.0f, 1.0f);
}

void ParticleSystem::Simulate(float seconds) {
    const float dt = std::max(seconds, 0.0f);
    const Emitter now = EmitterNow();
    // On the first call after Play there is no earlier place, so the path has no length.
    const Emitter before = emitterKnown_ ? lastEmitter_ : now;
    lastEmitter_ = now;
    emitterKnown_ = true;

    // Old particles move before new ones are added, since Spawn has already aged those to the
    // frame's end. Removing the dead first also makes room under maxParticles.
    for (Particle& p : particles_) Step(p, dt);
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (!emitting_) {
        if (particles_.empty()) playing_ = false;
        return;
    }
    // A delay of 0.03 left in a frame of 0.05 starts emission at 0.03.
    const float delay = std::min(delayLeft_, dt);
    delayLeft_ -= delay;
    float frameTime = delay;  // time within the frame where emission stands
    const float duration = std::max(main.duration, MIN_DURATION);
    while (frameTime < dt && emitting_) {
        // Each pass ends at the frame's or the cycle's end, so a long frame runs through several
        // cycles: from 0, a duration of 0.5 and a frame of 1.2 give spans of 0.5, 0.5 and 0.2.
        const float span = std::min(dt - frameTime, duration - time_);
        const float end = time_ + span;
        for (const ParticleBurst& b : emission.bursts) {
            // The end is left out, so a burst on the border of two spans fires once, in the later
            // one.
            if (b.time < time_ || b.time >= end) continue;
            const float born = frameTime + (b.time - time_);
            const float f = dt > 0 ? born / dt : 1.0f;
            const Emitter at{Lerp(before.position, now.position, f), Lerp(before.rotation, now.rotation, f)};
            for (int i = 0; i < b.count; ++i) Spawn(at, dt - born);
        }
        EmitOverTime(dt, frameTime, span, before, now);
        frameTime += span;
        time_ = end;
        if (time_ >= duration) {
            if (main.looping) {
                time_ = 0;
            } else {
                time_ = duration;
                emitting_ = false;
            }
        }
    }
    // Covers the whole frame's path once, so it stays outside the loop over cycles.
    if (emitting_ && delay < dt) EmitOverDistance(dt, before, now);
}

void ParticleSystem::Start() {
    if (main.playOnAwake) Play(false);
}

void ParticleSystem::LateUpdate() {
    Simulate(time().deltaTime);
    // One more redraw after the last particle died wipes it from the screen.
    const bool has = !particles_.empty();
    if (has || hadParticles_) Touch();
    hadParticles_ = has;
}

void ParticleSystem::Populate(UiPainter& painter) {
    if (particles_.empty()) return;
    const Affine2D m = main.simulationSpace == SimulationSpace::World ? WorldToViewport(painter, transform())
                                                                      : painter.ToViewport(transform());
    // A particle's size is its width, and the height follows the sprite: 100 by 50 pixels at size
    // 40 draws 40 by 20. Without a pixel size it is square.
    const float aspect =
        sprite_.pixelSize.x > 0 && sprite_.pixelSize.y > 0 ? sprite_.pixelSize.y / sprite_.pixelSize.x : 1.0f;
    const Rect uv = sprite_.uv;
    const Color tint = drawColor();
    DrawStyle style;
    style.texture = sprite_.texture;
    style.blend = blend;
    style.material = material().name;
    style.params = material().values.data();
    style.paramCount = material().values.size();
    for (const Particle& p : particles_) {
        const float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        Color c = p.color * tint;
        if (colorOverLifetime.enabled) c = c * colorOverLifetime.color.Evaluate(life);
        const Rgba8 rgba = ToRgba8(c);
        if (rgba.a == 0) continue;
        float size = p.size;
        if (sizeOverLifetime.enabled) size *= Lerp(sizeOverLifetime.start, sizeOverLifetime.end, life);
        if (size <= 0) continue;
        const float r = p.rotation * PI / 180.0f, cs = std::cos(r), sn = std::sin(r);
        // Half the width and half the height as rotated vectors, so the quad turns about the
        // particle's centre. The corners below go round in the same order as the texture
        // coordinates.
        const Vec2 ax{cs * size / 2, sn * size / 2}, ay{-sn * size * aspect / 2, cs * size * aspect / 2};
        const Vec2 c0 = m.Apply(p.position - ax - ay), c1 = m.Apply(p.position + ax - ay),
                   c2 = m.Apply(p.position + ax + ay), c3 = m.Apply(p.position - ax + ay);
        const DrawVertex v[4] = {{c0.x, c0.y, uv.x, uv.y, rgba},
                                 {c1.x, c1.y, uv.x + uv.width, uv.y, rgba},
                                 {c2.x, c2.y, uv.x + uv.width, uv.y + uv.height, rgba},
                                 {c3.x, c3.y, uv.x, uv.y + uv.height, rgba}};
        painter.builder().AddQuad(style, v);
    }
}

}  // namespace vindrel
