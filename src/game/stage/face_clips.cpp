#include "game/stage/face_clips.h"

#include <array>

namespace vindrel {

namespace {

using P = AnimatedProperty;

AnimationCurve Smooth(std::initializer_list<std::pair<float, float>> keys) {
    return AnimationCurve::Make(keys, Interpolation::Smooth);
}

// Height over the ground of jumps that take off at each `start` (seconds), in flight for
// `flight` seconds and as high as `height`: parabolas sampled finely, resting between them.
AnimationCurve Jumps(std::initializer_list<std::array<float, 3>> jumps, float length) {
    AnimationCurve curve;
    curve.keys.push_back({0, 0});
    for (const auto& [start, flight, height] : jumps) {
        constexpr int STEPS = 8;
        for (int i = 0; i <= STEPS; ++i) {
            const float s = float(i) / STEPS;
            curve.keys.push_back({start + flight * s, 4 * height * s * (1 - s)});
        }
    }
    curve.keys.push_back({length, 0});
    return curve;
}

AnimationClip Blink() {
    // Open for most of the loop; closes and opens again in a quarter of a second.
    AnimationClip clip{"blink", 4.0f, true, {}};
    clip.Add("", P::LocalScaleY,
             AnimationCurve::Make({{0, 1}, {3.2f, 1}, {3.28f, 0.1f}, {3.36f, 0.1f}, {3.46f, 1}, {4.0f, 1}}));
    return clip;
}

AnimationClip Bob() {
    AnimationClip clip{"bob", 2.8f, true, {}};
    clip.Add("", P::LocalPositionY, Smooth({{0, 0}, {1.4f, 5}, {2.8f, 0}}));
    return clip;
}

AnimationClip Breathe() {
    // Standing still: a little taller and slimmer about the feet, and back.
    AnimationClip clip{"breathe", 3.2f, true, {}};
    clip.Add("", P::LocalScaleY, Smooth({{0, 1}, {1.6f, 1.035f}, {3.2f, 1}}));
    clip.Add("", P::LocalScaleX, Smooth({{0, 1}, {1.6f, 0.99f}, {3.2f, 1}}));
    return clip;
}

AnimationClip Sway() {
    // From one side to the other and back: the keys sit where the turn stops.
    AnimationClip clip{"sway", 3.6f, true, {}};
    clip.Add("", P::LocalRotation, Smooth({{0, 2.5f}, {1.8f, -2.5f}, {3.6f, 2.5f}}));
    return clip;
}

AnimationClip Wag() {
    AnimationClip clip{"wag", 2.6f, true, {}};
    clip.Add("", P::LocalRotation,
             Smooth({{0, 0}, {0.2f, 9}, {0.4f, -6}, {0.6f, 9}, {0.8f, -6}, {1.0f, 0}, {2.6f, 0}}));
    return clip;
}

AnimationClip Pulse() {
    AnimationClip clip{"pulse", 2.2f, true, {}};
    const auto grow = Smooth({{0, 1}, {1.1f, 1.1f}, {2.2f, 1}});
    clip.Add("", P::LocalScaleX, grow).Add("", P::LocalScaleY, grow);
    return clip;
}

AnimationClip Hop() {
    // A beat of rest as the picture appears, a hop and a smaller one, squashing on each landing.
    AnimationClip clip{"hop", 1.6f, false, {}};
    clip.Add("", P::LocalPositionY, Jumps({{0.35f, 0.42f, 28}, {0.85f, 0.3f, 12}}, 1.6f));
    clip.Add("", P::LocalScaleY,
             Smooth({{0, 1},
                     {0.3f, 1},
                     {0.35f, 0.93f},
                     {0.45f, 1.04f},
                     {0.77f, 1},
                     {0.82f, 0.95f},
                     {0.92f, 1},
                     {1.15f, 1},
                     {1.2f, 0.97f},
                     {1.3f, 1},
                     {1.6f, 1}}));
    clip.Add("", P::LocalScaleX,
             Smooth({{0, 1},
                     {0.3f, 1},
                     {0.35f, 1.05f},
                     {0.45f, 0.97f},
                     {0.77f, 1},
                     {0.82f, 1.04f},
                     {0.92f, 1},
                     {1.15f, 1},
                     {1.2f, 1.02f},
                     {1.3f, 1},
                     {1.6f, 1}}));
    return clip;
}

AnimationClip Grin() {
    // The smile widens once and stays wide.
    AnimationClip clip{"grin", 1.2f, false, {}};
    clip.Add("", P::LocalScaleX, Smooth({{0, 1}, {0.3f, 1}, {0.75f, 1.3f}, {1.2f, 1.3f}}));
    clip.Add("", P::LocalScaleY, Smooth({{0, 1}, {0.3f, 1}, {0.75f, 1.18f}, {1.2f, 1.18f}}));
    return clip;
}

AnimationClip Wiggle() {
    AnimationClip clip{"wiggle", 1.4f, false, {}};
    clip.Add(
        "", P::LocalRotation,
        Smooth({{0, 0}, {0.3f, 0}, {0.45f, 7}, {0.65f, -7}, {0.85f, 5}, {1.05f, -3}, {1.2f, 0}, {1.4f, 0}}));
    return clip;
}

struct Named {
    const char* name;
    AnimationClip (*make)();
};
constexpr Named CLIPS[] = {{"blink", Blink}, {"bob", Bob},   {"breathe", Breathe},
                           {"sway", Sway},   {"wag", Wag},   {"pulse", Pulse},
                           {"hop", Hop},     {"grin", Grin}, {"wiggle", Wiggle}};

}  // namespace

const std::vector<std::string>& FaceClipNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Named& c : CLIPS) out.emplace_back(c.name);
        return out;
    }();
    return names;
}

std::optional<AnimationClip> MakeFaceClip(std::string_view name) {
    for (const Named& c : CLIPS)
        if (name == c.name) return c.make();
    return std::nullopt;
}

}  // namespace vindrel
