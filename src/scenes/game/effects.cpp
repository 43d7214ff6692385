/*
 * Sets up the screen's particle effects: two confetti crackers that fire one burst each, and dust
 * that is shed by movement. BuildEffects creates them under the given root and returns references
 * to them, left cracker first, then right, then dust. None of them takes pointer input, so they
 * can lie over controls.
 */
#include "scenes/game/effects.h"

#include <string>

#include "engine/effects/particle_system.h"
#include "scenes/scene_kit.h"

namespace vindrel {

namespace {

ParticleSystem& MakeCracker(SceneKit& kit, GameObject& root, const std::string& name, Vec2 at, float aim) {
    // From the sheet's bottom corners, which keep their distance from the screen's bottom.
    GameObject& o = kit.PinBottom(kit.Node(name, &root, at, {10, 10}));
    // The cone turns with its node, so opposite angles of -30 and 30 make the two crackers mirror
    // each other.
    o.transform().SetLocalRotation(aim);
    ParticleSystem& p = o.AddComponent<ParticleSystem>();
    p.SetSprite(kit.Art("ui/confetti.png"));
    p.main.duration = 2;
    p.main.looping = false;
    p.main.startLifetime = {1.6f, 2.4f};
    p.main.startSpeed = {900, 1500};
    p.main.startSize = {26, 40};
    p.main.startRotation = {0, 360};
    p.main.gravity = {0, -1400};
    p.main.drag = 0.8f;
    p.main.startColorChoices = palette::CONFETTI;
    // The sign of the aim picks the seed, 11 for the left cracker and 7 for the right, so the two
    // do not share one random sequence.
    p.main.randomSeed = aim > 0 ? 7 : 11;
    p.emission.rateOverTime = 0;
    p.emission.bursts = {{0, 70}};
    p.shape.shape = EmitShape::Cone;
    p.shape.angle = 18;
    p.rotationOverLifetime.enabled = true;
    p.rotationOverLifetime.angularVelocity = {-540, 540};
    p.colorOverLifetime.enabled = true;
    p.colorOverLifetime.color = Gradient::FadeOut(0.7f);
    p.SetRaycastTarget(false);
    return p;
}

ParticleSystem& MakeDust(SceneKit& kit, GameObject& root) {
    GameObject& dustObject = kit.Node("Dust", &root, {}, {10, 10});
    ParticleSystem& dust = dustObject.AddComponent<ParticleSystem>();
    dust.SetSprite(kit.Art("ui/dust.png"));
    dust.main.startLifetime = {0.3f, 0.6f};
    dust.main.startSpeed = {30, 90};
    dust.main.startSize = {10, 22};
    dust.main.gravity = {0, -200};
    dust.emission.rateOverTime = 0;
    // With the rate over time at zero, dust appears only while the node moves: 100 units of travel
    // give about 12 specks.
    dust.emission.rateOverDistance = 0.12f;
    dust.shape.shape = EmitShape::Circle;
    dust.shape.radius = 8;
    dust.colorOverLifetime.enabled = true;
    dust.colorOverLifetime.color = Gradient::FadeOut(0);
    dust.SetRaycastTarget(false);
    return dust;
}

}  // namespace

EffectRefs BuildEffects(SceneKit& kit, GameObject& root) {
    ParticleSystem& left = MakeCracker(kit, root, "CrackerLeft", {-560, -800}, -30);
    ParticleSystem& right = MakeCracker(kit, root, "CrackerRight", {560, -800}, 30);
    return {left, right, MakeDust(kit, root)};
}

}  // namespace vindrel
