// The next button with the day's reward above it, and the coin flight that pays the reward
// into the wallet. The coins are built apart (BuildCoinFlight) because they fly above the
// buttons and the celebration.
#pragma once

namespace vindrel {

class Button;
class DiamondAnimator;
class GameObject;
class SceneKit;
class Text;

struct NextButtonRefs {
    Button& btnNext;
    Text& addCoinText;  // "+ 10"
};

NextButtonRefs BuildNextButton(SceneKit& kit, GameObject& root);
// The coins start above the next button and land on `coinTarget` (the top bar's coin).
DiamondAnimator& BuildCoinFlight(SceneKit& kit, GameObject& root, GameObject& coinTarget);

}  // namespace vindrel
