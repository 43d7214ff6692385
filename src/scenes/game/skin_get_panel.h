// The panel that offers a new pen skin, modal while it is shown. Hidden at the start; the stage
// flow shows it at a gift level.
#pragma once

namespace vindrel {

class GameObject;
class SceneKit;
class SkinGetPanel;

SkinGetPanel& BuildSkinGetPanel(SceneKit& kit, GameObject& root);

}  // namespace vindrel
