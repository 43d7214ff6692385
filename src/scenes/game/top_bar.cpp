/*
 * Makes the day plate and coin counter from kit pictures and labels. The texts are children of
 * their plates and move with them, while the two plates and the coin icon hang from the root and
 * are pinned separately.
 */
#include "scenes/game/top_bar.h"

#include "engine/ui/outline.h"
#include "scenes/scene_kit.h"

namespace vindrel {

TopBarRefs BuildTopBar(SceneKit& kit, GameObject& root) {
    Image& dayPlate = kit.Picture("DayPlate", &root, "ui/day_plate.png", {0, 835}, {400, 130});
    Text& dayText =
        kit.Label("DayText", &dayPlate.gameObject(), "第1天", 66, {0, 6}, {380, 110}, palette::WHITE);
    dayText.gameObject().AddComponent<Outline>().SetEffectColor(palette::INK);
    Image& coinPlate = kit.Picture("CoinPlate", &root, "ui/coin_plate.png", {350, 835}, {300, 96});
    Image& coinIcon = kit.Picture("CoinIcon", &root, "ui/coin.png", {218, 835}, {110, 110});
    Text& totalCoinText = kit.Label("TotalCoinText", &coinPlate.gameObject(), "0", 54, {30, 2}, {200, 90},
                                    palette::WHITE, TextAnchor::MiddleCenter);
    totalCoinText.SetShrinkToFit(true);  // a long count stays on the plate, on one line
    // Pinned after placement, because the pin converts the position already set: 835 above the
    // centre becomes 125 below the top edge.
    for (Image* bar : {&dayPlate, &coinPlate, &coinIcon}) kit.PinTop(bar->gameObject());
    return {dayText, totalCoinText, coinIcon.gameObject()};
}

}  // namespace vindrel
