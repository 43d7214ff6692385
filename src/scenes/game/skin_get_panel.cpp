/*
 * Lays out the gift panel and gives SkinGetPanel refs to its get button, its cancel button and its
 * picture. Those two buttons get no listener here; the component receives them as fields, while
 * the close cross is wired directly to the cancel handler. The panel is switched off last, once
 * its parts and fields are in place.
 */
#include "scenes/game/skin_get_panel.h"

#include "engine/ui/outline.h"
#include "game/meta/skin_get_panel.h"
#include "scenes/scene_kit.h"

namespace vindrel {

SkinGetPanel& BuildSkinGetPanel(SceneKit& kit, GameObject& root) {
    GameObject& panel = kit.Node("SkinGetPanel", &root, {0, 40}, {720, 900});
    kit.Picture("Sheet", &panel, "ui/panel.png", {}, {720, 900});
    Image& ribbon = kit.Picture("Ribbon", &panel, "ui/day_plate.png", {0, 430}, {480, 156});
    kit.Label("Title", &ribbon.gameObject(), "新画笔！", 64, {0, 8}, {440, 120}, palette::WHITE)
        .gameObject()
        .AddComponent<Outline>()
        .SetEffectColor(palette::INK);
    // Starts as an Image with no sprite; SkinGetPanel gets a ref to it below. Ray casts are off,
    // so the picture takes no taps.
    Image& picture = kit.Node("SkinImage", &panel, {0, 120}, {480, 480}).AddComponent<Image>();
    picture.SetRaycastTarget(false);
    kit.Label("Body", &panel, "看个视频，马上换上新画笔", 42, {0, -170}, {640, 70});

    Button& get = kit.PictureButton("SkinGetBtn", &panel, "ui/button_plate.png", {0, -280}, {460, 140});
    kit.Picture("VideoIcon", &get.gameObject(), "ui/video_icon.png", {-150, 4}, {72, 56});
    kit.Label("Label", &get.gameObject(), "免费领取", 54, {40, 4}, {300, 110}, palette::WHITE)
        .gameObject()
        .AddComponent<Outline>()
        .SetEffectColor(palette::INK);
    Button& cancel =
        kit.TextButton("SkinCancelBtn", &panel, "先不用了", 42, {0, -392}, {300, 80}, palette::LINK);
    Button& close = kit.PictureButton("SkinCloseBtn", &panel, "ui/btn_close.png", {320, 410}, {110, 110});

    kit.Modal(panel).GetComponent<Image>()->SetColor(palette::DIM);
    SkinGetPanel& skinGet = panel.AddComponent<SkinGetPanel>();
    skinGet._getBtn = Ref<Button>(&get);
    skinGet._cancelBtn = Ref<Button>(&cancel);
    skinGet._skinImage = Ref<Image>(&picture);
    // The cross is a second cancel.
    close
        .AddListener([panelRef = Ref<SkinGetPanel>(&skinGet)] {
            if (panelRef) panelRef->OnCancelBtnClick();
        })
        .AddTo(close);
    panel.SetActive(false);
    return skinGet;
}

}  // namespace vindrel
