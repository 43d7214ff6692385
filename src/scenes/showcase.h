// The "Showcase" scene: one screen that uses every widget and effect of the engine (pictures,
// a raw image through a UV rectangle, Chinese and Latin labels, buttons, outlines, layout
// groups, a scroll view, rotated masks, a stroke being drawn with dust at the pen tip,
// celebration crackers, confetti and animated buttons). It runs by itself on scaled time,
// so a headless run of N frames always shows the same picture (goldens, benchmarks).
#pragma once

namespace vindrel {

class World;

constexpr const char* SHOWCASE_SCENE = "Showcase";
void RegisterShowcaseScene(World& world);

}  // namespace vindrel
