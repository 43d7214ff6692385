/*
 * Lays out the rating panel and fills in the RatingPanel component that runs it: colours, stars,
 * the two buttons, the store link and the mail address. No listener is added here; the component
 * gets references to the buttons instead. The panel is left hidden at the end, so showing it is up
 * to other code.
 */
#include "scenes/game/rating_panel.h"

#include "engine/services.h"
#include "engine/settings.h"
#include "engine/ui/outline.h"
#include "game/ui/rating_panel.h"
#include "scenes/scene_kit.h"

namespace vindrel {

namespace {

constexpr Vec2 RATING_PANEL_SIZE{720, 900};
constexpr int RATING_STARS = 5;
constexpr float RATING_STAR_SPACING = 128;

}  // namespace

RatingPanel& BuildRatingPanel(SceneKit& kit, GameObject& root) {
    GameObject& panel = kit.Node("RatingPanel", &root, {0, 20}, RATING_PANEL_SIZE);
    kit.Modal(panel).GetComponent<Image>()->SetColor(palette::DIM);
    kit.Picture("Frame", &panel, "ui/panel.png", {}, RATING_PANEL_SIZE);
    Image& ribbon = kit.Picture("Title", &panel, "ui/day_plate.png", {0, 440}, {400, 130});
    kit.Label("Label", &ribbon.gameObject(), "评分", 62, {0, 6}, {300, 110}, palette::WHITE)
        .gameObject()
        .AddComponent<Outline>()
        .SetEffectColor(palette::INK);
    kit.Label("Question", &panel, "喜欢这个游戏吗？", 60, {0, 270}, {640, 100});
    kit.Label("Body", &panel, "给我们打个分吧！", 46, {0, 170}, {640, 90}, palette::LINK);

    RatingPanel& rating = panel.AddComponent<RatingPanel>();
    rating.activeStarColor = palette::WARM;
    // An unlit star is an opaque beige, while the inactive submit button below keeps its white
    // tint and fades to 55 % opacity.
    rating.deactiveStarColor = {0.86f, 0.81f, 0.76f, 1};
    rating.activeSubmitColor = palette::WHITE;
    rating.deactiveSubmitColor = {1, 1, 1, 0.55f};
    for (int i = 0; i < RATING_STARS; ++i) {
        // Centres the row for any star count: with five, i - 2 times 128 gives -256, -128, 0, 128
        // and 256. Stars 120 wide leave gaps of 8, and the row ends at ±316, inside the panel's
        // ±360.
        const float x = (float(i) - (RATING_STARS - 1) * 0.5f) * RATING_STAR_SPACING;
        Button& star = kit.PictureButton("RatingStar" + std::to_string(i + 1), &panel, "ui/star.png", {x, 20},
                                         {120, 116});
        // Pushed from left to right, so index i holds the star named i + 1.
        rating._stars.push_back(Ref<Button>(&star));
    }
    Button& submit =
        kit.PictureButton("RatingSubmitBtn", &panel, "ui/button_plate.png", {0, -190}, {340, 132});
    kit.Label("Label", &submit.gameObject(), "提交", 56, {0, 6}, {300, 110}, palette::WHITE);
    rating._submitBtn = Ref<Button>(&submit);
    rating._notNowBtn = Ref<Button>(
        &kit.TextButton("RatingNotNowBtn", &panel, "以后再说", 46, {0, -340}, {300, 90}, palette::LINK));
    // Both addresses are read once, while the panel is built.
    rating.andURL = CurrentSettings().GetString("AndroidStoreURL");
    rating.supportMail = CurrentSettings().GetString("SupportMailAddress");
    panel.SetActive(false);
    return rating;
}

}  // namespace vindrel
