// ParticleSystem: sprites emitted, moved and faded over their lifetime, drawn with the UI
// in hierarchy order (pen-tip dust, celebration crackers, confetti).
//
// Units are world units (design pixels) and seconds of scaled time: a time scale of 0 freezes
// the particles. It simulates at LateUpdate, after the frame moved its emitter, and emits
// along the emitter's path within the frame, so a fast-moving emitter leaves an even trail.
// Play/Stop/Clear also apply to particle systems on child objects unless told otherwise.
// Each fresh Play (nothing alive, not playing) restarts the random sequence from
// main.randomSeed, so a run is the same every time. Not a raycast target.
//
// Limits: 2D only (the z of positions is ignored); per-particle quads, no trails or sub-emitters.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/effects/random.h"
#include "engine/math.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"

namespace vindrel {

// A value picked uniformly between min and max for each particle.
struct FloatRange {
    float min = 0, max = 0;
    constexpr FloatRange() = default;
    constexpr FloatRange(float value) : min(value), max(value) {}  // NOLINT: a constant reads as a range
    constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
    float Pick(EffectRandom& random) const { return random.Range(min, max); }
};

// Colour keys over [0, 1], linearly interpolated; no keys = white.
struct Gradient {
    struct Key {
        float time = 0;
        Color color;
    };
    std::vector<Key> keys;
    Color Evaluate(float t) const;
    // Full colour to transparent over the lifetime (from `fadeFrom` of it on).
    static Gradient FadeOut(float fadeFrom = 0);
};

enum class SimulationSpace { Local, World };

// Where particles start and which way they go. Directions are "up" turned by the object's
// world rotation plus `rotation` degrees.
enum class EmitShape {
    Cone,    // from a segment 2*radius wide across the direction, spreading up to ±angle degrees
    Circle,  // from inside a circle of `radius`, outward from its centre
};

struct ParticleBurst {
    float time = 0;  // seconds into each cycle of main.duration
    int count = 0;
};

struct Particle {
    Vec2 position;  // world units, or local to the object in Local space
    Vec2 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;
    float rotation = 0;  // degrees
    float angularVelocity = 0;
    Color color;
};

class ParticleSystem : public Graphic {
  public:
    struct MainModule {
        float duration = 5;  // one cycle; bursts repeat each cycle when looping
        bool looping = true;
        bool playOnAwake = false;  // effects here are played by the game when they are due
        float startDelay = 0;
        FloatRange startLifetime{1};
        FloatRange startSpeed{100};
        FloatRange startSize{20};
        FloatRange startRotation{0};  // degrees
        Color startColor = Color::White();
        // When not empty, each particle's start colour is startColor times a random entry.
        std::vector<Color> startColorChoices;
        Vec2 gravity{0, 0};  // world units per second squared
        float drag = 0;      // velocity lost per second, as a fraction (exponential)
        SimulationSpace simulationSpace = SimulationSpace::World;
        int maxParticles = 1000;
        uint32_t randomSeed = 1;
    };
    struct EmissionModule {
        float rateOverTime = 10;     // particles per second
        float rateOverDistance = 0;  // particles per world unit the emitter moves (World space)
        std::vector<ParticleBurst> bursts;
    };
    struct ShapeModule {
        EmitShape shape = EmitShape::Cone;
        float radius = 0;
        float angle = 25;    // degrees of spread either side
        float rotation = 0;  // degrees added to the object's rotation
        Vec2 offset{0, 0};   // local units from the pivot
    };
    struct ColorOverLifetimeModule {
        bool enabled = false;
        Gradient color;
    };
    struct SizeOverLifetimeModule {
        bool enabled = false;
        float start = 1, end = 1;  // size multipliers at birth and death, linear between
    };
    struct RotationOverLifetimeModule {
        bool enabled = false;
        FloatRange angularVelocity{0};  // degrees per second
    };

    ParticleSystem();

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    ColorOverLifetimeModule colorOverLifetime;
    SizeOverLifetimeModule sizeOverLifetime;
    RotationOverLifetimeModule rotationOverLifetime;
    BlendMode blend = BlendMode::Alpha;

    // Starts emitting (no-op while already playing).
    void Play(bool withChildren = true);
    // Stops emitting; particles already out live their lives.
    void Stop(bool withChildren = true);
    // Removes every particle at once (emission goes on if playing).
    void Clear(bool withChildren = true);
    // Emits `count` particles now, playing or not.
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    // Playing or any particle still alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Seconds into the current cycle.
    float playbackTime() const { return time_; }

    void SetStartColor(Color c) { main.startColor = c; }
    const Sprite& sprite() const { return sprite_; }
    void SetSprite(const Sprite& sprite);
    // Advances by `seconds` as a frame would (tests, prewarm).
    void Simulate(float seconds);

    void Populate(UiPainter& painter) override;

  protected:
    void Start() override;
    void LateUpdate() override;

  private:
    struct Emitter {
        Vec2 position;  // in simulation space
        float rotation;
    };
    Emitter EmitterNow() const;
    void Spawn(const Emitter& from, float age);
    void Step(Particle& p, float dt) const;
    // Rate emission over `span` seconds starting `segStart` into a frame of `frameDt`.
    void EmitOverTime(float frameDt, float segStart, float span, const Emitter& before, const Emitter& after);
    void EmitOverDistance(float frameDt, const Emitter& before, const Emitter& after);
    std::vector<ParticleSystem*> Targets(bool withChildren);

    Sprite sprite_;
    std::vector<Particle> particles_;
    EffectRandom random_;
    bool playing_ = false;
    bool emitting_ = false;
    bool hadParticles_ = false;  // drew something last frame: one more redraw clears it
    float time_ = 0;             // seconds into the cycle
    float delayLeft_ = 0;
    float rateCarry_ = 0;      // fractional particles owed by the time rate
    float distanceCarry_ = 0;  // and by the distance rate
    Emitter lastEmitter_{};
    bool emitterKnown_ = false;
};

}  // namespace vindrel
