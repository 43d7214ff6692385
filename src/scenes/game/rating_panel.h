// The rating panel, modal while it is shown; its button closes it.
#pragma once

namespace vindrel {

class GameObject;
class RatingPanel;
class SceneKit;

RatingPanel& BuildRatingPanel(SceneKit& kit, GameObject& root);

}  // namespace vindrel
