#include "scenes/game/rating_panel.h"

#include "game/ui/rating_panel.h"
#include "scenes/scene_kit.h"

namespace vindrel {

RatingPanel& BuildRatingPanel(SceneKit& kit, GameObject& root) {
    Image& panel = kit.Picture("RatingPanel", &root, "ui/panel.png", {0, 60}, {720, 560});
    kit.Modal(panel.gameObject());
    kit.Label("Title", &panel.gameObject(), "喜欢这个游戏吗？", 60, {0, 150}, {640, 100});
    kit.Label("Body", &panel.gameObject(), "给我们打个分吧！", 46, {0, 40}, {640, 90});
    Button& close =
        kit.PictureButton("BtnClose", &panel.gameObject(), "ui/button_plate.png", {0, -150}, {300, 116});
    kit.Label("Label", &close.gameObject(), "好的", 50, {0, 2}, {280, 100}, palette::WHITE);
    RatingPanel& rating = panel.gameObject().AddComponent<RatingPanel>();
    panel.gameObject().SetActive(false);
    close
        .AddListener([r = Ref<RatingPanel>(&rating)] {
            if (r) r->Hide();
        })
        .AddTo(close);
    return rating;
}

}  // namespace vindrel
