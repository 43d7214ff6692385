// The promotion clip of the maker's newest app, a button beside the next button that opens
// the app's store page. The stage flow shows it with the next button.
#pragma once

namespace vindrel {

class Button;
class GameObject;
class SceneKit;

Button& BuildPromotionClip(SceneKit& kit, GameObject& root);

}  // namespace vindrel
