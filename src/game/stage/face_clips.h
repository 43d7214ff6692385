// The clips of a stage's animated layers, by the names stage records use: idle motions that
// loop while the picture is shown ("blink", "bob", "breathe", "sway", "wag", "pulse") and reactions of a
// solved picture that play once and hold their end ("hop", "grin", "wiggle"). Each clip moves
// the layer about its pivot from its rest pose (position 0, no turn, scale 1), in picture
// pixels and degrees, gently.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/effects/animation_clip.h"

namespace vindrel {

// Every clip name, idle ones first.
const std::vector<std::string>& FaceClipNames();
// The clip of that name (also the animator state's name); none for an unknown name.
std::optional<AnimationClip> MakeFaceClip(std::string_view name);

}  // namespace vindrel
