#include "scenes/game/skin_get_panel.h"

#include "game/meta/skins.h"
#include "scenes/scene_kit.h"

namespace vindrel {

SkinGetPanel& BuildSkinGetPanel(SceneKit& kit, GameObject& root) {
    GameObject& panel = kit.Node("SkinGetPanel", &root, {}, {720, 900});
    kit.Modal(panel);
    SkinGetPanel& skinGet = panel.AddComponent<SkinGetPanel>();
    panel.SetActive(false);
    return skinGet;
}

}  // namespace vindrel
