// The gift panel that offers a new pen skin, modal while it is shown: the pen's gift picture,
// "get" by video (SkinGetBtn), "not now" and a close cross (both cancel: the pen is unlocked,
// not worn). Hidden at the start; the stage flow shows it at a gift level.
#pragma once

namespace vindrel {

class GameObject;
class SceneKit;
class SkinGetPanel;

SkinGetPanel& BuildSkinGetPanel(SceneKit& kit, GameObject& root);

}  // namespace vindrel
