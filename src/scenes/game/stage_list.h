// The stage list: the day label opens it (a tap area over the label's plate, with a calendar
// badge that says so), and the screen it opens, modal while it is shown: a paper sheet with a
// title ribbon and a close button over a recycling grid of day cards (lock and check marks, a
// cleared day's small after picture). Hidden at start; the grid makes its first cards when it
// is first shown.
#pragma once

namespace vindrel {

class GameObject;
class SceneKit;
class StageListManager;

// The cards' picture size, which the content bake uses for each stage's thumb.png.
constexpr float THUMBNAIL_SIZE = 220;

StageListManager& BuildStageList(SceneKit& kit, GameObject& root);

}  // namespace vindrel
