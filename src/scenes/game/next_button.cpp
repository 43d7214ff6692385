/*
 * Builds the next button with its reward line and, in a second function, the coin that the flight
 * starts from. The two share no object, just matching positions, and both are pinned to the bottom
 * so that they stay matched on a tall screen.
 */
#include "scenes/game/next_button.h"

#include "engine/ui/outline.h"
#include "game/stage/feedback.h"
#include "scenes/scene_kit.h"

namespace vindrel {

NextButtonRefs BuildNextButton(SceneKit& kit, GameObject& root) {
    Button& btnNext = kit.PictureButton("BtnNext", &root, "ui/btn_next.png", {0, -700}, {420, 150});
    kit.PinBottom(btnNext.gameObject());
    kit.Label("Label", &btnNext.gameObject(), "下一关", 60, {-45, 4}, {270, 110}, palette::WHITE)
        .gameObject()
        .AddComponent<Outline>()
        .SetEffectColor(palette::INK);
    GameObject& reward = kit.Node("Reward", &btnNext.gameObject(), {0, 125}, {240, 80});
    kit.Picture("Coin", &reward, "ui/coin.png", {-70, 0}, {70, 70});
    Text& addCoinText = kit.Label("AddCoinText", &reward, "+ 10", 52, {40, 0}, {150, 80}, palette::INK,
                                  TextAnchor::MiddleLeft);
    return {btnNext, addCoinText};
}

DiamondAnimator& BuildCoinFlight(SceneKit& kit, GameObject& root, GameObject& coinTarget) {
    GameObject& coins = kit.PinBottom(kit.Node("Coins", &root, {}, {10, 10}));  // flies from the next button
    // Lies exactly over the reward's coin: button (0, -700) plus reward (0, 125) plus coin (-70,
    // 0) gives (-70, -575). Move any of those and this must follow.
    GameObject& coinFrom = kit.Node("CoinFrom", &coins, {-70, -575}, {70, 70});
    coinFrom.AddComponent<Image>().SetSprite(kit.Art("ui/coin.png"));
    // A coin in flight must not take taps meant for the buttons under it.
    coinFrom.GetComponent<Image>()->SetRaycastTarget(false);
    coinFrom.SetActive(false);
    DiamondAnimator& diamonds = coins.AddComponent<DiamondAnimator>();
    diamonds.From = Ref<GameObject>(&coinFrom);
    diamonds.Target = Ref<GameObject>(&coinTarget);
    return diamonds;
}

}  // namespace vindrel
