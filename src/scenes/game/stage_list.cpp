#include "scenes/game/stage_list.h"

#include "engine/ui/content_size_fitter.h"
#include "engine/ui/outline.h"
#include "engine/ui/rect_mask.h"
#include "game/book/day_thumbnail.h"
#include "game/book/grid_item.h"
#include "game/book/stage_list_manager.h"
#include "scenes/scene_kit.h"

namespace vindrel {

namespace {

constexpr Vec2 DAY_PLATE_POSITION{0, 835};  // the top bar's day label
constexpr Vec2 DAY_PLATE_TAP{340, 130};     // the plate less its ribbon tails: the coin icon is beside it
constexpr Vec2 PANEL_SIZE{1000, 1600};
constexpr Vec2 GRID_SIZE{900, 1400};
constexpr Vec2 CELL_SIZE{270, 330};
constexpr Vec2 CELL_SPACING{30, 36};
constexpr float WINDOW_Y = 30;  // the card's picture window, from the card's centre

// The card every day item is cloned from: the grid takes it as its template.
void BuildDayTemplate(SceneKit& kit, GameObject& content) {
    Image& card = kit.Picture("DayItem", &content, "ui/day_cell.png", {}, CELL_SIZE);
    card.SetRaycastTarget(true);
    GameObject& object = card.gameObject();
    GridItem& item = object.AddComponent<GridItem>();
    item.targetGraphic = Ref<Graphic>(&card);
    ColorBlock colors = item.colors();
    colors.disabledColor = {0.82f, 0.8f, 0.78f, 1};  // a locked day: a greyed card, opaque
    item.SetColors(colors);

    GameObject& thumb = kit.Node("Thumbnail", &object, {0, WINDOW_Y}, {THUMBNAIL_SIZE, THUMBNAIL_SIZE});
    thumb.AddComponent<Image>().SetRaycastTarget(false);
    thumb.SetActive(false);
    DayThumbnail& thumbnail = object.AddComponent<DayThumbnail>();
    thumbnail._image = Ref<Image>(thumb.GetComponent<Image>());
    item._thumbnail = Ref<DayThumbnail>(&thumbnail);

    item._title = Ref<Text>(&kit.Label("Title", &object, "第1天", 46, {0, -123}, {230, 56}));
    item._lock = Ref<GameObject>(
        &kit.Picture("Lock", &object, "ui/day_lock.png", {0, WINDOW_Y}, {110, 130}).gameObject());
    item._check = Ref<GameObject>(
        &kit.Picture("Check", &object, "ui/day_check.png", {104, 136}, {90, 90}).gameObject());
}

}  // namespace

Button& BuildStageListButton(SceneKit& kit, GameObject& root) {
    // The day label opens the list: a tap area over its plate, with a calendar badge that says so.
    GameObject& openArea = kit.PinTop(kit.Node("StageListOpenBtn", &root, DAY_PLATE_POSITION, DAY_PLATE_TAP));
    Image& tap = openArea.AddComponent<Image>();
    tap.SetColor({1, 1, 1, 0});
    tap.SetRaycastTarget(true);
    Image& badge = kit.Picture("Badge", &openArea, "ui/btn_stage_list.png", {-160, -45}, {84, 84});
    Button& open = openArea.AddComponent<Button>();
    open.targetGraphic = Ref<Graphic>(&badge);
    return open;
}

StageListManager& BuildStageList(SceneKit& kit, GameObject& root, Button& open) {
    GameObject& screen = kit.Node("StageList", &root, {}, {REFERENCE_WIDTH, REFERENCE_HEIGHT});
    GameObject& bg = kit.Node("StageBg", &screen, {0, -40}, PANEL_SIZE);
    kit.Modal(bg).GetComponent<Image>()->SetColor(palette::DIM);
    kit.Picture("Frame", &bg, "ui/stage_list_panel.png", {}, PANEL_SIZE);
    Image& ribbon = kit.Picture("Title", &bg, "ui/day_plate.png", {0, 790}, {400, 130});
    kit.Label("Label", &ribbon.gameObject(), "选择关卡", 62, {0, 6}, {320, 110}, palette::WHITE)
        .gameObject()
        .AddComponent<Outline>()
        .SetEffectColor(palette::INK);
    Button& close = kit.PictureButton("StageListCloseBtn", &bg, "ui/btn_close.png", {440, 760}, {110, 110});

    // The grid's view: it takes the drags that start between the cards and clips the cards.
    GameObject& view = kit.Node("StageGrid", &screen, {0, -70}, GRID_SIZE);
    Image& hit = view.AddComponent<Image>();
    hit.SetColor({1, 1, 1, 0});
    hit.SetRaycastTarget(true);
    view.AddComponent<RectMask>();
    GameObject& content = kit.Node("Content", &view);
    content.transform().SetAnchors({0, 1}, {1, 1});
    content.transform().SetPivot({0.5f, 1});
    content.transform().SetSizeDelta({0, 0});
    content.transform().SetAnchoredPosition({0, 0});
    GridLayoutGroup& layout = content.AddComponent<GridLayoutGroup>();
    layout.cellSize = CELL_SIZE;
    layout.spacing = CELL_SPACING;
    layout.padding = {0, 0, 24, 24};
    layout.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    layout.constraintCount = 3;
    layout.childAlignment = TextAnchor::UpperCenter;
    content.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    BuildDayTemplate(kit, content);
    InfiniteVerticalGridScroll& grid = view.AddComponent<InfiniteVerticalGridScroll>();
    grid.content = Ref<GameObject>(&content);
    grid.horizontal = false;
    grid.initOnCreate = true;

    StageListManager& list = screen.AddComponent<StageListManager>();
    list._stageList = Ref<InfiniteVerticalGridScroll>(&grid);
    list._stageBg = Ref<GameObject>(&bg);
    list._stageListOpenBtn = Ref<Button>(&open);
    list._stageListCloseBtn = Ref<Button>(&close);
    // Hidden until opened: the grid makes its first cards (and asks for their pictures) then.
    bg.SetActive(false);
    view.SetActive(false);
    return list;
}

}  // namespace vindrel
