// The promotion clip of the maker's newest app beside the next button ("MyAppVideoClip"): the
// app's looping clip in a raw image with its name above, a tap opens the app's store page.
// The stage flow shows it with the next button.
#pragma once

namespace vindrel {

class Button;
class GameObject;
class SceneKit;

Button& BuildPromotionClip(SceneKit& kit, GameObject& root);

}  // namespace vindrel
