/*
 * Turns the room tables into a full-screen panel and connects it to RoomManager, which holds the
 * state and decides what shows. BuildRoomButton comes first, because its references are passed to
 * BuildRoomScreen. That function stacks the panel from back to front, fills the manager's lists of
 * items, visible sets and character places, then hands over the single widgets. The open button
 * hangs on the root and not on the panel, so hiding the panel does not hide it.
 */
#include "scenes/game/room_screen.h"

#include <string>

#include "engine/effects/animator.h"
#include "engine/effects/particle_system.h"
#include "engine/services.h"
#include "engine/settings.h"
#include "engine/ui/canvas.h"
#include "engine/ui/outline.h"
#include "engine/world.h"
#include "game/meta/room_manager.h"
#include "scenes/game/room_content.h"
#include "scenes/scene_kit.h"

namespace vindrel {

namespace {

// The room picture sits on the paper sheet, a little smaller than its own pixels.
constexpr Vec2 ROOM_AT = {0, 175};
// Shrinks 1000 × 1100 to 940 × 1034. Centred at y 175, the room spans about -342 to 692, clear of
// the title bar above and the next-item text below.
constexpr float ROOM_SCALE = 0.94f;

// Room pixels (top-left origin, y down) to the room's local units (centre origin, y up).
Vec2 RoomPoint(float x, float y) {
    // The corner (0, 0) becomes (-500, 550), the middle (500, 550) becomes (0, 0). The scale is
    // left out, because the room node applies it to its children.
    return {x - ROOM_WIDTH / 2, ROOM_HEIGHT / 2 - y};
}

Text& WhiteLabel(SceneKit& kit, GameObject& parent, const std::string& name, const std::string& text,
                 float size, Vec2 at, Vec2 box) {
    Text& label = kit.Label(name, &parent, text, size, at, box, palette::WHITE);
    label.gameObject().AddComponent<Outline>().SetEffectColor(palette::INK);
    return label;
}

// A slow breath while the button can be pressed; "Normal" at time 0 is the button at rest.
void AddBreath(Animator& animator) {
    AnimationClip normal;
    normal.name = "Normal";
    normal.length = 1.4f;
    // Starts and ends at 1, so repeated breaths join without a jump; one curve serves both axes to
    // keep the button's proportions.
    const auto breath = AnimationCurve::Make({{0, 1}, {0.7f, 1.06f}, {1.4f, 1}}, Interpolation::Smooth);
    normal.Add("", AnimatedProperty::LocalScaleX, breath);
    normal.Add("", AnimatedProperty::LocalScaleY, breath);
    animator.AddState("Normal", normal);
}

ParticleSystem& MakeNewItemEffect(SceneKit& kit, GameObject& parent) {
    GameObject& o = kit.Node("NewItemEff", &parent, {}, {10, 10});
    ParticleSystem& p = o.AddComponent<ParticleSystem>();
    p.SetSprite(kit.Art("ui/sparkle.png"));
    p.main.duration = 1.2f;
    p.main.looping = false;
    p.main.startLifetime = {0.6f, 1.1f};
    p.main.startSpeed = {160, 420};
    p.main.startSize = {34, 64};
    p.main.startRotation = {0, 360};
    p.main.drag = 2.2f;
    // A fixed seed, so the scatter does not depend on chance from run to run.
    p.main.randomSeed = 23;
    // With no steady rate, the 26 particles of the burst at time 0 are all there is.
    p.emission.rateOverTime = 0;
    p.emission.bursts = {{0, 26}};
    p.shape.shape = EmitShape::Circle;
    p.shape.radius = 60;
    p.sizeOverLifetime.enabled = true;
    p.sizeOverLifetime.start = 1;
    p.sizeOverLifetime.end = 0.3f;
    p.rotationOverLifetime.enabled = true;
    p.rotationOverLifetime.angularVelocity = {-200, 200};
    p.colorOverLifetime.enabled = true;
    p.colorOverLifetime.color = Gradient::FadeOut(0.6f);
    p.SetRaycastTarget(false);
    return p;
}

struct TopBar {
    Button& close;
    Text& totalCoin;
};

TopBar BuildRoomTopBar(SceneKit& kit, GameObject& panel) {
    Button& close =
        kit.PictureButton("RoomCloseBtn", &panel, "ui/room/btn_back.png", {-430, 835}, {140, 140});
    Image& title = kit.Picture("Title", &panel, "ui/day_plate.png", {0, 835}, {400, 130});
    WhiteLabel(kit, title.gameObject(), "TitleText", "我的小屋", 62, {0, 6}, {380, 110});
    Image& plate = kit.Picture("CoinPlate", &panel, "ui/coin_plate.png", {350, 835}, {300, 96});
    Image& icon = kit.Picture("CoinIcon", &panel, "ui/coin.png", {218, 835}, {110, 110});
    Text& coins =
        kit.Label("RoomTotalCoin", &plate.gameObject(), "0", 54, {30, 2}, {200, 90}, palette::WHITE);
    coins.SetShrinkToFit(true);  // a long count stays on the plate, on one line
    // At the top of the screen, where the play screen's own bar is, however tall the screen.
    for (GameObject* bar :
         {&close.gameObject(), &title.gameObject(), &plate.gameObject(), &icon.gameObject()})
        kit.PinTop(*bar);
    return {close, coins};
}

// The room's pieces in drawing order, each hidden until the manager decides; items go to the
// manager in buying order, the others become its visible sets.
void BuildRoomPieces(SceneKit& kit, GameObject& room, RoomManager& rooms) {
    int items = 0;
    // The highest buying number sets the size, not a count of pieces. A number skipped in the
    // table would leave an empty slot, so the numbers must run from 1 without gaps.
    for (const RoomPiece& piece : RoomPieces()) items = std::max(items, piece.item);
    rooms._roomItems.assign(items, {});
    rooms._itemTitles.assign(items, "");
    for (const RoomPiece& piece : RoomPieces()) {
        // Boxes are given by their top-left corner but pictures are placed by their centre: the
        // wall picture at (200, 215), sized 180 × 160, has its centre at (290, 295), which becomes
        // (-210, 255).
        Image& image =
            kit.Picture(piece.name, &room, piece.art, RoomPoint(piece.x + piece.w / 2, piece.y + piece.h / 2),
                        {piece.w, piece.h});
        image.gameObject().SetActive(false);
        if (piece.item == 0) {
            // The level range travels with the object. The bare bulb's range is 0 to 9, for
            // example, and the pendant lamp that takes its place is item 10.
            rooms._visibles.push_back(
                {piece.startLevel, piece.endLevel, Ref<GameObject>(&image.gameObject())});
            continue;
        }
        // The slot comes from the buying number, since the loop runs in drawing order: the wall
        // picture is second in the table but, as item 6, goes to slot 5.
        rooms._roomItems[piece.item - 1] = Ref<Image>(&image);
        rooms._itemTitles[piece.item - 1] = piece.title ? piece.title : piece.name;
        if (piece.effectX >= 0) {
            // Offset from the item's centre, because the marker is its child. For the curtains,
            // the point (630, 150) against the centre (630, 320) gives (0, 170), upwards. Items
            // without a point get no marker.
            const Vec2 at = RoomPoint(piece.effectX, piece.effectY) -
                            RoomPoint(piece.x + piece.w / 2, piece.y + piece.h / 2);
            kit.Node(RoomManager::CRACKER_POS, &image.gameObject(), at, {10, 10});
        }
    }
}

// The places, and the characters as hidden templates the manager copies onto a place.
void BuildRoomCharacters(SceneKit& kit, GameObject& room, GameObject& panel, RoomManager& rooms) {
    GameObject& templates = kit.Node("CharacterTemplates", &panel);
    templates.SetActive(false);
    std::vector<Ref<GameObject>> made;
    for (const RoomCharacter& c : RoomCharacters()) {
        Image& image = kit.Picture(c.name, &templates, c.art, {}, {c.w, c.h});
        // With the pivot at the bottom centre, a character placed at a node's origin stands with
        // its feet on that point, whatever its height.
        image.transform().SetPivot({0.5f, 0});
        image.transform().SetAnchoredPosition({0, 0});
        // Keeps the table's order, so that an index from a place's list finds its template here.
        made.emplace_back(&image.gameObject());
    }
    for (const RoomPlace& place : RoomPlaces()) {
        GameObject& at = kit.Node(place.name, &room, RoomPoint(place.x, place.y), {10, 10});
        RoomManager::RoomCharacterPosition position{Ref<GameObject>(&at), {}};
        // Each index must be within RoomCharacters(), as it is not checked. Places share
        // templates: the kitten appears in three lists.
        for (int index : place.characters) position.characterTemplates.push_back(made[index]);
        rooms.roomCharacterPositionList.push_back(std::move(position));
    }
}

struct BuyRefs {
    Button& button;
    Animator& animator;
    Image& coin;
    Image& reward;
    Text& price;
};

BuyRefs BuildBuyButton(SceneKit& kit, GameObject& panel) {
    Button& buy = kit.PictureButton("BuyBtn", &panel, "ui/button_plate.png", {0, -560}, {460, 150});
    Animator& animator = buy.gameObject().AddComponent<Animator>();
    AddBreath(animator);
    Image& coin = kit.Picture("CoinImage", &buy.gameObject(), "ui/coin.png", {-150, 6}, {96, 96});
    // Shares the coin's centre, so just one of the two should show at a time; the coin is the one
    // visible at the start.
    Image& reward = kit.Picture("RewardImage", &buy.gameObject(), "ui/video_icon.png", {-150, 6}, {100, 78});
    reward.gameObject().SetActive(false);
    Text& price = WhiteLabel(kit, buy.gameObject(), "NeedCoinText", "100", 60, {45, 6}, {270, 110});
    return {buy, animator, coin, reward, price};
}

}  // namespace

RoomButtonRefs BuildRoomButton(SceneKit& kit, GameObject& root) {
    // Under the coin counter, across from the collection button.
    Button& open = kit.PictureButton("RoomOpenBtn", &root, "ui/room/btn_room.png", {435, 680}, {140, 140});
    kit.PinTop(open.gameObject());
    WhiteLabel(kit, open.gameObject(), "Label", "小屋", 36, {0, -54}, {140, 48});
    Image& badge = kit.Picture("Badge", &open.gameObject(), "ui/room/badge.png", {50, 50}, {54, 54});
    badge.gameObject().SetActive(false);
    // Starts hidden along with its badge; the manager gets references to both in BuildRoomScreen.
    open.gameObject().SetActive(false);
    return {open, badge.gameObject()};
}

void BuildRoomScreen(SceneKit& kit, GameObject& root, RoomManager& rooms, const RoomButtonRefs& button) {
    GameObject& panel = kit.Node("RoomPanel", &root, {}, {REFERENCE_WIDTH, REFERENCE_HEIGHT});
    panel.transform().StretchToParent();  // the whole safe area, so that its top bar can be pinned
    kit.Modal(panel);
    kit.Backdrop("Desk", &panel, "ui/desk.png", false);
    kit.Paper("Background", &panel);
    TopBar top = BuildRoomTopBar(kit, panel);

    GameObject& room = kit.Node("RoomItemsPanel", &panel, ROOM_AT, {ROOM_WIDTH, ROOM_HEIGHT});
    room.transform().SetLocalScale({ROOM_SCALE, ROOM_SCALE, 1});
    kit.Picture("Room", &room, "ui/room/room.png", {}, {ROOM_WIDTH, ROOM_HEIGHT});
    BuildRoomPieces(kit, room, rooms);
    BuildRoomCharacters(kit, room, panel, rooms);
    // Made after the pieces and characters so that the sparkles draw over them, and under the room
    // node so that they share its units and scale.
    ParticleSystem& effect = MakeNewItemEffect(kit, room);

    Text& next = kit.Label("NextItemText", &panel, "", 50, {0, -410}, {900, 80});
    BuyRefs buy = BuildBuyButton(kit, panel);
    Text& progress = kit.Label("ProgressText", &panel, "", 40, {0, -690}, {600, 60});

    // The small structs hold references, so these addresses are those of the components themselves
    // and stay good after the structs go out of scope.
    rooms._roomOpenBtn = Ref<Button>(&button.open);
    rooms._badge = Ref<GameObject>(&button.badge);
    rooms._roomCloseBtn = Ref<Button>(&top.close);
    rooms._roomTotalCoin = Ref<Text>(&top.totalCoin);
    rooms._roomPanel = Ref<GameObject>(&panel);
    rooms._roomItemsPanel = Ref<GameObject>(&room);
    rooms._buyBtn = Ref<Button>(&buy.button);
    rooms._buyBtnAnim = Ref<Animator>(&buy.animator);
    rooms._coinImage = Ref<Image>(&buy.coin);
    rooms._rewardImage = Ref<Image>(&buy.reward);
    rooms._needCoinText = Ref<Text>(&buy.price);
    rooms._newItemEff = Ref<ParticleSystem>(&effect);
    rooms._nextItemText = Ref<Text>(&next);
    rooms._progressText = Ref<Text>(&progress);
    // Developer switches, from the game's settings file.
    if (const Settings* settings = kit.world().services().settings) {
        // Without settings the two switches keep the manager's own defaults.
        rooms._forDebug = settings->GetBool("RoomForDebug");
        rooms._forDebugRoomLevelReset = settings->GetBool("RoomForDebugRoomLevelReset");
    }
    // The room is switched off separately from the panel, so activating the panel alone does not
    // bring it up.
    room.SetActive(false);
    panel.SetActive(false);
}

}  // namespace vindrel
