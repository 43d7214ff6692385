// The stage's effects: the two celebration crackers at the bottom corners and the pen-tip dust.
#pragma once

namespace vindrel {

class GameObject;
class ParticleSystem;
class SceneKit;

struct EffectRefs {
    ParticleSystem& crackerLeft;
    ParticleSystem& crackerRight;
    ParticleSystem& dust;
};

EffectRefs BuildEffects(SceneKit& kit, GameObject& root);

}  // namespace vindrel
