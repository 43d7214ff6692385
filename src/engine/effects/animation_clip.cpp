/*
 * Evaluates keyframed curves at a given time and gathers them into clips. Make and Add sort the
 * keys by time, which Evaluate's binary search depends on, so keys filled in by hand must be in
 * order before Evaluate is called.
 */
#include "engine/effects/animation_clip.h"

#include <algorithm>

namespace vindrel {

namespace {

// Slope at key i for smooth spans: through the neighbours, flat at the ends.
float Tangent(const std::vector<Keyframe>& keys, size_t i) {
    // For keys (0, 0), (1, 2) and (2, 4) the middle slope is (4 - 0) / (2 - 0) = 2. Neighbours at
    // the same time give 0 instead of a division by zero.
    if (i == 0 || i + 1 >= keys.size()) return 0;
    const float dt = keys[i + 1].time - keys[i - 1].time;
    return dt > 0 ? (keys[i + 1].value - keys[i - 1].value) / dt : 0;
}

}  // namespace

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    // Times outside the keys hold the end values. Past these two checks, the search below has a
    // key on either side.
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    const size_t i = static_cast<size_t>(next - keys.begin()) - 1;
    const Keyframe& a = keys[i];
    const Keyframe& b = keys[i + 1];
    const float span = b.time - a.time;
    if (span <= 0) return b.value;
    const float t = (time - a.time) / span;
    // The earlier key of the pair decides how the whole span is filled.
    switch (a.interpolation) {
        case Interpolation::Constant:
            return a.value;
        case Interpolation::Linear:
            return a.value + (b.value - a.value) * t;
        case Interpolation::Smooth: {
            const float t2 = t * t, t3 = t2 * t;
            // The cubic runs over t from 0 to 1, so slopes per unit of time are scaled by the
            // span. Between values 0 and 1 with flat ends, t = 0.25 gives 3 * 0.0625 - 2 *
            // 0.015625 = 0.15625.
            const float m0 = Tangent(keys, i) * span, m1 = Tangent(keys, i + 1) * span;
            return (2 * t3 - 3 * t2 + 1) * a.value + (t3 - 2 * t2 + t) * m0 + (-2 * t3 + 3 * t2) * b.value +
                   (t3 - t2) * m1;
        }
    }
    return a.value;
}

AnimationCurve AnimationCurve::Make(std::initializer_list<std::pair<float, float>> points,
                                    Interpolation interpolation) {
    AnimationCurve curve;
    for (const auto& [t, v] : points) curve.keys.push_back({t, v, interpolation});
    // Stable, so keys at the same time keep their given order; between the curve's ends, the last
    // of them applies from that time on.
    std::stable_sort(curve.keys.begin(), curve.keys.end(),
                     [](const Keyframe& x, const Keyframe& y) { return x.time < y.time; });
    return curve;
}

AnimationClip& AnimationClip::Add(std::string path, AnimatedProperty property, AnimationCurve curve) {
    std::stable_sort(curve.keys.begin(), curve.keys.end(),
                     [](const Keyframe& x, const Keyframe& y) { return x.time < y.time; });
    curves.push_back({std::move(path), property, std::move(curve)});
    return *this;
}

float AnimationClip::Length() const {
    // A positive length set on the clip wins; otherwise the latest key of any curve counts, or 0
    // without keys.
    if (length > 0) return length;
    float last = 0;
    for (const AnimationCurveBinding& c : curves)
        if (!c.curve.keys.empty()) last = std::max(last, c.curve.keys.back().time);
    return last;
}

}  // namespace vindrel
