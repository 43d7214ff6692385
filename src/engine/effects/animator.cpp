/*
 * Plays keyframed clips on layers and writes the blended pose into transforms and graphics.
 * Evaluate moves each layer's clocks on and calls Apply, which starts every target at its default,
 * lays the layers over it in order and writes the result. Play and CrossFade change a layer's
 * playing record through Enter and call Apply at once when the animator is active. Adding a state
 * marks the bindings dirty, and Apply runs Bind before Sample looks up a curve, because Sample
 * indexes the tables that Bind builds.
 */
#include "engine/effects/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/graphic.h"
#include "engine/world.h"

namespace vindrel {

namespace {

bool IsColor(AnimatedProperty p) {
    return p == AnimatedProperty::ColorR || p == AnimatedProperty::ColorG || p == AnimatedProperty::ColorB ||
           p == AnimatedProperty::ColorAlpha;
}

// An object without a Graphic reads as white, so a colour target on it still gets a usable
// default.
float Read(const GameObject& o, AnimatedProperty p) {
    const RectTransform& t = o.transform();
    if (IsColor(p)) {
        const Graphic* g = o.GetComponent<Graphic>();
        const Color c = g ? g->color() : Color::White();
        return p == AnimatedProperty::ColorR   ? c.r
               : p == AnimatedProperty::ColorG ? c.g
               : p == AnimatedProperty::ColorB ? c.b
                                               : c.a;
    }
    switch (p) {
        case AnimatedProperty::LocalPositionX:
            return t.localPosition().x;
        case AnimatedProperty::LocalPositionY:
            return t.localPosition().y;
        case AnimatedProperty::AnchoredPositionX:
            return t.anchoredPosition().x;
        case AnimatedProperty::AnchoredPositionY:
            return t.anchoredPosition().y;
        case AnimatedProperty::LocalRotation:
            return t.localRotation();
        case AnimatedProperty::LocalScaleX:
            return t.localScale().x;
        case AnimatedProperty::LocalScaleY:
            return t.localScale().y;
        default:
            return 0;
    }
}

// Changes one component and keeps the others, by fetching the whole vector or colour and setting
// it back. Curves for X and Y of one object therefore combine, whichever is written first.
void Write(GameObject& o, AnimatedProperty p, float v) {
    if (Read(o, p) == v) return;  // an unchanged pose keeps the frame clean
    RectTransform& t = o.transform();
    if (IsColor(p)) {
        Graphic* g = o.GetComponent<Graphic>();
        // Read reported white for an object without a Graphic, so another value gets this far and
        // has to stop here.
        if (!g) return;
        Color c = g->color();
        (p == AnimatedProperty::ColorR   ? c.r
         : p == AnimatedProperty::ColorG ? c.g
         : p == AnimatedProperty::ColorB ? c.b
                                         : c.a) = v;
        g->SetColor(c);
        return;
    }
    switch (p) {
        case AnimatedProperty::LocalPositionX: {
            Vec3 q = t.localPosition();
            q.x = v;
            t.SetLocalPosition(q);
            break;
        }
        case AnimatedProperty::LocalPositionY: {
            Vec3 q = t.localPosition();
            q.y = v;
            t.SetLocalPosition(q);
            break;
        }
        case AnimatedProperty::AnchoredPositionX:
            t.SetAnchoredPosition({v, t.anchoredPosition().y});
            break;
        case AnimatedProperty::AnchoredPositionY:
            t.SetAnchoredPosition({t.anchoredPosition().x, v});
            break;
        case AnimatedProperty::LocalRotation:
            t.SetLocalRotation(v);
            break;
        case AnimatedProperty::LocalScaleX: {
            Vec3 s = t.localScale();
            s.x = v;
            t.SetLocalScale(s);
            break;
        }
        case AnimatedProperty::LocalScaleY: {
            Vec3 s = t.localScale();
            s.y = v;
            t.SetLocalScale(s);
            break;
        }
        default:
            break;
    }
}

// Where in the clip an unwrapped time falls: looping clips wrap, others hold their ends.
float ClipTime(const AnimationClip& clip, double time) {
    const double length = clip.Length();
    // A clip of no length has one pose, at time 0. Leaving here also keeps fmod from a zero
    // divisor, which would give NaN.
    if (length <= 0) return 0;
    if (!clip.loop) return static_cast<float>(std::clamp(time, 0.0, length));
    // fmod keeps the sign of the time, so backward play needs the shift below: with length 2, a
    // time of -0.5 leaves -0.5 and becomes 1.5. A time of exactly 2 wraps to 0, the start of the
    // next pass.
    double t = std::fmod(time, length);
    if (t < 0) t += length;
    return static_cast<float>(t);
}

}  // namespace

std::string Animator::Describe() const {
    return "Animator on " + gameObject().Path();
}

void Animator::AddState(std::string name, AnimationClip clip, int layer) {
    AnimatorState state;
    state.name = std::move(name);
    state.clip = std::move(clip);
    AddState(std::move(state), layer);
}

// Creates the layers up to the one asked for: adding to layer 2 of an empty animator makes three,
// and the lower two have no state and are skipped when evaluating.
void Animator::AddState(AnimatorState state, int layer) {
    if (layer < 0 || layer > 31) {
        LogError(Describe() + ": layer " + std::to_string(layer) + " out of range for state \"" + state.name +
                 "\"");
        return;
    }
    if (static_cast<size_t>(layer) >= layers_.size()) layers_.resize(static_cast<size_t>(layer) + 1);
    // Taken after the resize, which may move the layers and would leave an earlier reference
    // dangling.
    Layer& l = layers_[static_cast<size_t>(layer)];
    if (FindState(layer, state.name) >= 0) {
        LogWarning(Describe() + ": state \"" + state.name + "\" added twice on layer " +
                   std::to_string(layer) + "; the first one is kept");
        return;
    }
    // Starting at 1 lets the state run at its own speed until SetFloat is called. A parameter that
    // exists already keeps its value, so one added before with the default 0 holds the state
    // still.
    if (!state.speedParameter.empty() && !HasParameter(state.speedParameter))
        AddParameter(state.speedParameter, 1);
    // States are only appended, so the indices kept in current and previous stay valid.
    l.states.push_back(std::move(state));
    if (l.current.state < 0) {  // the first state is where the layer starts
        l.current = {0, 0};
        l.hold = true;
    }
    // The curve tables have one row per state, so they must be rebuilt before the new state is
    // sampled.
    bindingsDirty_ = true;
}

bool Animator::HasState(const std::string& name, int layer) const {
    if (layer >= 0) return FindState(layer, name) >= 0;
    for (int i = 0; i < layerCount(); ++i)
        if (FindState(i, name) >= 0) return true;
    return false;
}

// Gives -1 for a layer out of range as well as for an unknown name, so callers may pass an
// unchecked layer.
int Animator::FindState(int layer, const std::string& name) const {
    if (layer < 0 || layer >= layerCount()) return -1;
    const auto& states = layers_[static_cast<size_t>(layer)].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// A weight stored for layer 0 has no effect, since GetLayerWeight and Apply both take that layer
// as 1. A new weight shows at the next Apply.
void Animator::SetLayerWeight(int layer, float weight) {
    if (layer < 0 || layer >= layerCount()) {
        LogError(Describe() + ": no layer " + std::to_string(layer));
        return;
    }
    layers_[static_cast<size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

float Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || layer >= layerCount()) return 0;
    return layer == 0 ? 1.0f : layers_[static_cast<size_t>(layer)].weight;
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
    CrossFade(state, 0, layer, normalizedTime);
}

void Animator::CrossFade(const std::string& state, float duration, int layer, float normalizedTime) {
    // A restart uses the index already playing, with no search by name. With a duration the state
    // fades into itself: previous and current hold the same index at different times.
    if (state == CURRENT_STATE) {
        bool any = false;
        for (int i = 0; i < layerCount(); ++i) {
            // A layer number out of range matches no pass of the loop, so it ends in the warning
            // below.
            if ((layer >= 0 && i != layer) || layers_[static_cast<size_t>(i)].current.state < 0) continue;
            Enter(i, layers_[static_cast<size_t>(i)].current.state, normalizedTime, duration);
            any = true;
        }
        if (!any) LogWarning(Describe() + ": no current state to restart on layer " + std::to_string(layer));
    } else if (layer >= 0) {
        const int s = FindState(layer, state);
        if (s < 0) {
            LogWarning(Describe() + ": no state \"" + state + "\" on layer " + std::to_string(layer));
            return;
        }
        // FindState has checked the layer by now; Enter indexes without a check of its own.
        Enter(layer, s, normalizedTime, duration);
    } else {
        for (int i = 0; i < layerCount(); ++i) {
            if (const int s = FindState(i, state); s >= 0) {
                Enter(i, s, normalizedTime, duration);
                break;
            }
            if (i + 1 == layerCount()) LogWarning(Describe() + ": no state \"" + state + "\"");
        }
        // With no layers the loop body does not run, so its own warning cannot be reached.
        if (layerCount() == 0) LogWarning(Describe() + ": no state \"" + state + "\"");
    }
    // An inactive animator only records the change; the pose follows at its next Evaluate.
    if (isActiveAndEnabled()) Apply();
}

// Makes a state current; both indices must be valid. The start time is a multiple of the clip's
// length and is not wrapped: on a 2 second clip 0.25 starts at 0.5 seconds, and 1.5 starts at 3,
// half way through the second pass.
void Animator::Enter(int layer, int state, float normalizedTime, float fade) {
    Layer& l = layers_[static_cast<size_t>(layer)];
    const double length = l.states[static_cast<size_t>(state)].clip.Length();
    // A NaN or infinite start would stay in the clock for good, since later steps add to it, so it
    // becomes 0.
    const Playing next{state, std::isfinite(normalizedTime) ? double(normalizedTime) * length : 0.0};
    // A fade needs a state to come from; without one this is a jump. Only one previous state is
    // kept, so a fade begun during another starts from the current state and drops the older one.
    l.fading = fade > 0 && l.current.state >= 0;
    if (l.fading) {
        l.previous = l.current;
        l.fadeDuration = fade;
        l.fadeElapsed = 0;
    }
    // Set after the copy into previous, which needs the old state and its time.
    l.current = next;
    l.hold = true;
}

// An existing parameter keeps its value, so adding it again does not reset it.
void Animator::AddParameter(const std::string& name, float value) {
    for (auto& [n, v] : parameters_)
        if (n == name) return;
    parameters_.emplace_back(name, value);
}

bool Animator::HasParameter(const std::string& name) const {
    for (const auto& [n, v] : parameters_)
        if (n == name) return true;
    return false;
}

void Animator::SetFloat(const std::string& name, float value) {
    for (auto& [n, v] : parameters_)
        if (n == name) {
            v = value;
            return;
        }
    if (std::find(unknownParametersLogged_.begin(), unknownParametersLogged_.end(), name) ==
        unknownParametersLogged_.end()) {
        unknownParametersLogged_.push_back(name);
        LogWarning(Describe() + ": parameter \"" + name + "\" does not exist");
    }
}

float Animator::GetFloat(const std::string& name) const {
    for (const auto& [n, v] : parameters_)
        if (n == name) return v;
    return 0;
}

// The result may be 0, which freezes the state, or negative, which plays it backwards. An animator
// speed of 2, a state speed of 0.5 and a parameter of 3 give 3.
float Animator::StateSpeed(const Layer& layer, const Playing& playing) const {
    if (playing.state < 0) return 0;
    const AnimatorState& s = layer.states[static_cast<size_t>(playing.state)];
    return speed * s.speed * (s.speedParameter.empty() ? 1.0f : GetFloat(s.speedParameter));
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (layer < 0 || layer >= layerCount()) {
        // Layer 0 is let off the error, so asking before a state has been added quietly gives the
        // empty record.
        if (layer != 0) LogError(Describe() + ": no layer " + std::to_string(layer));
        return info;
    }
    const Layer& l = layers_[static_cast<size_t>(layer)];
    if (l.current.state < 0) return info;
    const AnimatorState& s = l.states[static_cast<size_t>(l.current.state)];
    info.name = s.name;
    info.length = s.clip.Length();
    info.loop = s.clip.loop;
    // The time is unwrapped: 5 seconds into a 2 second clip reads 2.5, and a clip that does not
    // loop goes on past 1 while its pose holds. A clip of no length reads 1, so a caller waiting
    // for its end is not kept waiting.
    info.normalizedTime = info.length > 0 ? static_cast<float>(l.current.time / info.length) : 1.0f;
    info.speed = StateSpeed(l, l.current);
    return info;
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && layers_[static_cast<size_t>(layer)].fading;
}

void Animator::LateUpdate() {
    Evaluate(unscaledTime ? time().unscaledDeltaTime : time().deltaTime);
}

void Animator::Evaluate(float seconds) {
    for (Layer& l : layers_) {
        if (l.current.state < 0) continue;
        // A held layer skips its whole step, fade included, so a cross-fade's first evaluation
        // still shows the previous state alone.
        if (l.hold) {
            l.hold = false;
            continue;
        }
        l.current.time += double(seconds) * StateSpeed(l, l.current);
        if (l.fading) {
            l.previous.time += double(seconds) * StateSpeed(l, l.previous);
            // The fade follows the animator's speed but not the state's: at speed 2, a step of 0.1
            // seconds adds 0.2. The absolute value lets a fade finish during backward play; at
            // speed 0 it stands still.
            l.fadeElapsed += seconds * std::fabs(speed);
            if (l.fadeElapsed >= l.fadeDuration) l.fading = false;
        }
    }
    Apply();
}

// Gathers the distinct pairs of path and property, then notes for each state which of its curves
// drives each pair. Earlier targets stay in place with their defaults, so a rebuild in mid-play
// does not take an animated value for the original one.
void Animator::Bind() {
    // Every property any state animates gets a target, so switching states can restore it.
    for (const Layer& l : layers_)
        for (const AnimatorState& s : l.states)
            for (const AnimationCurveBinding& c : s.clip.curves) {
                const bool known = std::any_of(targets_.begin(), targets_.end(), [&](const Target& t) {
                    return t.path == c.path && t.property == c.property;
                });
                if (!known) targets_.push_back({c.path, c.property, {}, 0, false, false});
            }
    for (Layer& l : layers_) {
        // Rows can be sized only now that the scan of all layers has completed targets_. If state
        // A animates just the first target and B just the second, the rows are {0, -1} and {-1,
        // 0}.
        l.curveOfTarget.assign(l.states.size(), std::vector<int>(targets_.size(), -1));
        for (size_t s = 0; s < l.states.size(); ++s) {
            const auto& curves = l.states[s].clip.curves;
            for (size_t t = 0; t < targets_.size(); ++t)
                for (size_t c = 0; c < curves.size(); ++c)
                    if (curves[c].path == targets_[t].path && curves[c].property == targets_[t].property) {
                        l.curveOfTarget[s][t] = static_cast<int>(c);
                        // When a clip has two curves for the same target, the first one counts.
                        break;
                    }
        }
    }
    values_.resize(targets_.size());
    bindingsDirty_ = false;
}

// Keeps using the object found earlier while its reference still gives one, else searches the path
// again, so a child that appears later is picked up.
GameObject* Animator::Resolve(Target& target) {
    if (GameObject* o = target.object.get()) return o;
    GameObject* o = target.path.empty() ? &gameObject() : gameObject().Find(target.path);
    if (!o) {
        // The search repeats at each Apply while the child is missing, so the flag limits the
        // warning to one per target.
        if (!target.missingLogged)
            LogWarning(Describe() + ": no child \"" + target.path + "\" for an animated property");
        target.missingLogged = true;
        return nullptr;
    }
    target.object = Ref<GameObject>(o);
    // Read once, before Apply writes anything to this target. An object found again later keeps
    // the first one's default.
    if (!target.bound) {
        target.defaultValue = Read(*o, target.property);
        target.bound = true;
    }
    return o;
}

// Leaves out untouched when the state has no curve for the target. Apply relies on this: it
// presets out to the value from below, which then shows through.
bool Animator::Sample(const Layer& layer, const Playing& playing, size_t target, float& out) const {
    if (playing.state < 0) return false;
    const int curve = layer.curveOfTarget[static_cast<size_t>(playing.state)][target];
    if (curve < 0) return false;
    const AnimationClip& clip = layer.states[static_cast<size_t>(playing.state)].clip;
    out = clip.curves[static_cast<size_t>(curve)].curve.Evaluate(ClipTime(clip, playing.time));
    return true;
}

void Animator::Apply() {
    if (bindingsDirty_) Bind();
    // Shares its index with targets_ and values_.
    std::vector<GameObject*> objects(targets_.size());
    for (size_t t = 0; t < targets_.size(); ++t) {
        objects[t] = Resolve(targets_[t]);
        // Starting from the default each time keeps blends from building up over frames and brings
        // back properties that nothing animates now.
        values_[t] = targets_[t].defaultValue;
    }
    for (size_t li = 0; li < layers_.size(); ++li) {
        const Layer& l = layers_[li];
        const float weight = li == 0 ? 1.0f : l.weight;
        if (l.current.state < 0 || weight <= 0) continue;
        for (size_t t = 0; t < targets_.size(); ++t) {
            const float below = values_[t];
            float out = below;
            Sample(l, l.current, t, out);
            // The fade is mixed inside the layer before the layer's weight. With 0 below, 10 from
            // the previous state and 20 from the current one, a half-done fade gives 15, and a
            // weight of 0.5 makes it 7.5. A state without a curve here fades to or from the value
            // below.
            if (l.fading && l.fadeDuration > 0) {
                float from = below;
                Sample(l, l.previous, t, from);
                out = Lerp(from, out, std::clamp(l.fadeElapsed / l.fadeDuration, 0.0f, 1.0f));
            }
            values_[t] = Lerp(below, out, weight);
        }
    }
    // Writing after all layers are mixed means the setters see only final values, so the unchanged
    // test in Write compares whole poses and not steps between layers.
    for (size_t t = 0; t < targets_.size(); ++t)
        if (objects[t]) Write(*objects[t], targets_[t].property, values_[t]);
}

}  // namespace vindrel
