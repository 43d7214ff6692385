// The rating panel, modal while it is shown: five stars, a submit button that sends the player
// to the store page or the feedback mail, and a not-now button that closes it.
#pragma once

namespace vindrel {

class GameObject;
class RatingPanel;
class SceneKit;

RatingPanel& BuildRatingPanel(SceneKit& kit, GameObject& root);

}  // namespace vindrel
