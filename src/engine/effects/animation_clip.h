// AnimationClip: keyframed curves over the properties of an object and its named children,
// played by an Animator.
//
// Each curve targets a child by a path of names from the animated object ("" = the object
// itself, "Head/Eye" = a grandchild) and one property. Keys hold the interpolation of the
// span that follows them: linear, smooth (a cubic through the neighbours, flat at the ends)
// or constant. The clip's length is its own unless 0, then its last key's time.
#pragma once
#include <string>
#include <vector>

namespace vindrel {

enum class AnimatedProperty {
    LocalPositionX,
    LocalPositionY,
    AnchoredPositionX,
    AnchoredPositionY,
    LocalRotation,  // degrees about z
    LocalScaleX,
    LocalScaleY,
    ColorR,  // of the first Graphic on the target
    ColorG,
    ColorB,
    ColorAlpha,
};

enum class Interpolation { Linear, Smooth, Constant };

struct Keyframe {
    float time = 0;
    float value = 0;
    Interpolation interpolation = Interpolation::Linear;  // towards the next key
};

struct AnimationCurve {
    std::vector<Keyframe> keys;  // by ascending time
    // Holds the first and last values outside the keys; no keys reads as 0.
    float Evaluate(float time) const;
    // Keys at (time, value) pairs, all with one interpolation.
    static AnimationCurve Make(std::initializer_list<std::pair<float, float>> points,
                               Interpolation interpolation = Interpolation::Linear);
};

struct AnimationCurveBinding {
    std::string path;  // "" = the animated object
    AnimatedProperty property;
    AnimationCurve curve;
};

struct AnimationClip {
    std::string name;
    float length = 0;  // seconds; 0 = the last key's time
    bool loop = true;
    std::vector<AnimationCurveBinding> curves;

    AnimationClip& Add(std::string path, AnimatedProperty property, AnimationCurve curve);
    // The length in seconds (never negative).
    float Length() const;
};

}  // namespace vindrel
