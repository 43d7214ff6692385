// The game screen's top bar: the day plate with its label and the coin counter.
#pragma once

namespace vindrel {

class GameObject;
class SceneKit;
class Text;

struct TopBarRefs {
    Text& dayText;
    Text& totalCoinText;
    GameObject& coinIcon;  // where the flying coins land
};

TopBarRefs BuildTopBar(SceneKit& kit, GameObject& root);

}  // namespace vindrel
