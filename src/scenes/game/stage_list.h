// The stage list: the day label opens it (a tap area over the label's plate, with a calendar
// badge that says so), and the screen it opens, modal while it is shown: a paper sheet with a
// title ribbon and a close button over a recycling grid of day cards (lock and check marks, a
// cleared day's small after picture). Hidden at start; the grid makes its first cards when it
// is first shown.
#pragma once

namespace vindrel {

class Button;
class GameObject;
class SceneKit;
class StageListManager;

// The cards' picture size, which the content bake uses for each stage's thumb.png.
constexpr float THUMBNAIL_SIZE = 220;

// The open button, with the top bar (before the panels, so an open panel covers it).
Button& BuildStageListButton(SceneKit& kit, GameObject& root);
// The screen, opened by `openButton`; built after every panel's and screen's open button, so
// that its backdrop covers them all while it is shown.
StageListManager& BuildStageList(SceneKit& kit, GameObject& root, Button& openButton);

}  // namespace vindrel
