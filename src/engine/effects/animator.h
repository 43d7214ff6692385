// Animator: plays named states (animation clips) on layers over an object and its children.
//
// Each layer has one current state; the first state added to a layer is where it starts.
// Play jumps to a state at a normalised time (0 = its start, 1 = one length in); CrossFade
// blends from the state playing to the new one over `duration` seconds (0 = a jump). A
// state's speed is the animator's speed times the state's own, times a float parameter
// when the state names one ("Speed"). Layers apply in order, each over the ones below by
// its weight (layer 0 always fully); a property that no current state animates returns to
// the value it had when the animator first bound it, so leaving "Shake" for "Normal" puts
// the button back.
//
// Timing: animators advance at LateUpdate on scaled time (unscaledTime: real time), after
// Update, timers and tweens and before rendering, so a pose they set wins over a tween of
// the same property. A state just entered (and a layer's first state) holds its start time
// through the next evaluation, so the first frame drawn after Play shows where it was told
// to start; it advances from the frame after. States persist while the object is inactive.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/effects/animation_clip.h"
#include "engine/ref.h"

namespace vindrel {

class GameObject;

struct AnimatorState {
    std::string name;
    AnimationClip clip;
    float speed = 1;
    std::string speedParameter;  // a float parameter multiplied into the speed; "" = none
};

struct AnimatorStateInfo {
    std::string name;          // "" when the layer has no state
    float length = 0;          // seconds of one pass at speed 1
    float normalizedTime = 0;  // passes so far: the whole part counts completed loops
    bool loop = false;
    float speed = 0;  // effective speed now
    bool IsName(const std::string& state) const { return name == state; }
};

class Animator : public Component {
  public:
    // For Play and CrossFade: the layer's current state (restarted at the given time).
    static inline const std::string CURRENT_STATE;

    void AddState(std::string name, AnimationClip clip, int layer = 0);
    void AddState(AnimatorState state, int layer = 0);
    // layer -1: any layer.
    bool HasState(const std::string& name, int layer = -1) const;
    int layerCount() const { return static_cast<int>(layers_.size()); }
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;

    // layer -1: the first layer holding `state` (CURRENT_STATE: every layer). An unknown
    // state is logged and changes nothing.
    void Play(const std::string& state, int layer = -1, float normalizedTime = 0);
    // `duration` in seconds of the animator's time.
    void CrossFade(const std::string& state, float duration, int layer = -1, float normalizedTime = 0);

    // Parameters exist once added or named by a state; setting an unknown one is logged
    // (once per name) and ignored, reading one gives 0.
    void AddParameter(const std::string& name, float value = 0);
    bool HasParameter(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;

    float speed = 1;
    void SetSpeed(float s) { speed = s; }
    bool unscaledTime = false;

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;

    // Advances every layer by `seconds` and applies the pose (what LateUpdate does).
    void Evaluate(float seconds);

  protected:
    void LateUpdate() override;

  private:
    struct Playing {
        int state = -1;
        double time = 0;  // seconds, unwrapped
    };
    struct Layer {
        std::vector<AnimatorState> states;
        std::vector<std::vector<int>> curveOfTarget;  // per state: curve index per target, or -1
        Playing current, previous;
        float fadeDuration = 0, fadeElapsed = 0;
        bool fading = false;
        float weight = 1;
        bool hold = true;  // skip the next advance: just entered
    };
    struct Target {
        std::string path;
        AnimatedProperty property;
        Ref<GameObject> object;
        float defaultValue = 0;
        bool bound = false;
        bool missingLogged = false;
    };

    void Enter(int layer, int state, float normalizedTime, float fade);
    int FindState(int layer, const std::string& name) const;
    float StateSpeed(const Layer& layer, const Playing& playing) const;
    bool Sample(const Layer& layer, const Playing& playing, size_t target, float& out) const;
    void Bind();
    GameObject* Resolve(Target& target);
    void Apply();
    std::string Describe() const;

    std::vector<Layer> layers_;
    std::vector<std::pair<std::string, float>> parameters_;
    std::vector<std::string> unknownParametersLogged_;
    std::vector<Target> targets_;
    std::vector<float> values_;
    bool bindingsDirty_ = true;
};

}  // namespace vindrel
