/*
 * Builds a demonstration screen that puts the engine's interface, particle, animation, mask,
 * layout and material features side by side. BuildShowcase creates the parts from back to front,
 * since later siblings draw over earlier ones, with small helpers making one part apiece. The
 * moving parts are driven by components from the showcase parts header, which are handed Refs to
 * the objects they work on, so a target has to exist before its driver is wired. Taps reach those
 * drivers through button listeners that are stored on the tapped object.
 */
#include "scenes/showcase.h"

#include <string>

#include "engine/effects/animator.h"
#include "engine/effects/line_renderer.h"
#include "engine/effects/particle_system.h"
#include "engine/game_object.h"
#include "engine/render/texture_library.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/fit_screen.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/outline.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "game/stage/flip_test.h"
#include "game/stage/painter.h"
#include "scenes/showcase_parts.h"

namespace vindrel {

namespace {

// Shared by the stage stroke, its dust and the paint pad's brush, so the three match. It is
// separate from the game palette's colour of the same name.
const Color INK{0.19f, 0.22f, 0.42f, 1};
const Color LABEL_DARK{0.27f, 0.2f, 0.16f, 1};
// Offered as the colour choices of both the crackers and the falling confetti.
const std::vector<Color> PARTY = {{0.98f, 0.36f, 0.36f, 1},
                                  {1.0f, 0.78f, 0.2f, 1},
                                  {0.38f, 0.78f, 0.4f, 1},
                                  {0.3f, 0.62f, 0.98f, 1},
                                  {0.78f, 0.45f, 0.95f, 1}};

// Sprites come from the texture library when the run renders; logic-only runs get blank ones.
Sprite Art(World& world, const char* path) {
    TextureLibrary* library = world.GetSystem<TextureLibrary>();
    return library ? library->Load(path) : Sprite{};
}
// For drawing through texture coordinates of its own: never a part of an atlas page.
Sprite OwnArt(World& world, const char* path) {
    TextureLibrary* library = world.GetSystem<TextureLibrary>();
    return library ? library->LoadOwn(path) : Sprite{};
}

// Unlike the scene kit's node, this one sets no layer and takes a rotation, which the children
// inherit.
GameObject& Node(World& w, GameObject& parent, const char* name, Vec2 position, Vec2 size,
                 float rotation = 0) {
    GameObject& o = w.CreateObject(name, &parent);
    o.transform().SetAnchoredPosition(position);
    o.transform().SetSize(size);
    o.transform().SetLocalRotation(rotation);
    return o;
}

// Pointer hits are left at the image's default here; callers whose picture must let taps through
// turn them off themselves.
Image& Picture(World& w, GameObject& parent, const char* name, const char* art, Vec2 position, Vec2 size,
               float rotation = 0) {
    Image& image = Node(w, parent, name, position, size, rotation).AddComponent<Image>();
    image.SetSprite(Art(w, art));
    return image;
}

Text& Label(World& w, GameObject& parent, const char* name, const std::string& text, Vec2 position, Vec2 size,
            float fontSize, Color color) {
    Text& label = Node(w, parent, name, position, size).AddComponent<Text>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetAlignment(TextAnchor::MiddleCenter);
    label.SetColor(color);
    return label;
}

// The hint button's two states: standing still, and a shake that tips it both ways.
void AddHintStates(Animator& animator) {
    // A clip without curves moves nothing, so this state leaves the button as it stands.
    animator.AddState("Normal", AnimationClip{});
    AnimationClip shake;
    shake.name = "Shake";
    shake.length = 0.6f;
    // The swings alternate and shrink, 14, -12, 9, -6, 2, one every tenth of a second, and the
    // last key returns to 0 exactly at the clip's length, so the button ends upright.
    shake.Add(
        "", AnimatedProperty::LocalRotation,
        AnimationCurve::Make({{0, 0}, {0.1f, 14}, {0.2f, -12}, {0.3f, 9}, {0.4f, -6}, {0.5f, 2}, {0.6f, 0}},
                             Interpolation::Smooth));
    // Both axes use the same keys, which keeps the button's proportions while it swells to 1.12 at
    // the middle of the shake.
    shake.Add("", AnimatedProperty::LocalScaleX, AnimationCurve::Make({{0, 1}, {0.3f, 1.12f}, {0.6f, 1}}));
    shake.Add("", AnimatedProperty::LocalScaleY, AnimationCurve::Make({{0, 1}, {0.3f, 1.12f}, {0.6f, 1}}));
    animator.AddState("Shake", shake);
}

// A slow pulse of scale and alpha, for the sparkles and the current gift part.
AnimationClip Pulse(float seconds) {
    // The first and last keys of each curve are equal, so repeated pulses join without a jump.
    // Pulse(1.2f) goes from scale 0.6 to 1.15 at 0.6 seconds and back to 0.6 at 1.2, while alpha
    // runs from 0.25 to 1 and back over the same times.
    AnimationClip clip;
    clip.name = "Pulse";
    clip.length = seconds;
    const float h = seconds / 2;
    clip.Add("", AnimatedProperty::LocalScaleX,
             AnimationCurve::Make({{0, 0.6f}, {h, 1.15f}, {seconds, 0.6f}}, Interpolation::Smooth));
    clip.Add("", AnimatedProperty::LocalScaleY,
             AnimationCurve::Make({{0, 0.6f}, {h, 1.15f}, {seconds, 0.6f}}, Interpolation::Smooth));
    clip.Add("", AnimatedProperty::ColorAlpha,
             AnimationCurve::Make({{0, 0.25f}, {h, 1}, {seconds, 0.25f}}, Interpolation::Smooth));
    return clip;
}

ParticleSystem& Dust(World& w, GameObject& parent) {
    ParticleSystem& dust = Node(w, parent, "DustEff", {}, {40, 40}).AddComponent<ParticleSystem>();
    dust.SetSprite(Art(w, "ui/dust.png"));
    // A fixed seed, like those of the other systems here, keeps the random choices repeatable from
    // one run to the next.
    dust.main.randomSeed = 11;
    dust.main.startLifetime = {0.35f, 0.6f};
    dust.main.startSpeed = {25, 80};
    dust.main.startSize = {10, 22};
    dust.main.gravity = {0, -60};
    dust.main.drag = 1.5f;
    dust.SetStartColor(INK);
    dust.shape.shape = EmitShape::Circle;
    dust.shape.radius = 6;
    // Two rates add up: a steady 30 a second, and 0.08 per unit travelled, which is 8 more over a
    // 100-unit stroke. A fast stroke therefore leaves dust along its length instead of a few
    // scattered grains.
    dust.emission.rateOverTime = 30;
    dust.emission.rateOverDistance = 0.08f;
    dust.colorOverLifetime.enabled = true;
    dust.colorOverLifetime.color = Gradient::FadeOut(0.3f);
    dust.sizeOverLifetime.enabled = true;
    dust.sizeOverLifetime.end = 0.4f;
    return dust;
}

// One burst from a bottom corner, thrown up and inwards, falling back under gravity.
ParticleSystem& Cracker(World& w, GameObject& parent, const char* name, float x, float turn, uint32_t seed) {
    // y = -900 is 60 above the bottom edge of the 1920-high design. The two callers pass mirrored
    // x and turn values, and different seeds so that the bursts do not repeat each other's random
    // draws.
    ParticleSystem& c = Node(w, parent, name, {x, -900}, {40, 40}).AddComponent<ParticleSystem>();
    c.SetSprite(Art(w, "ui/confetti.png"));
    c.main.randomSeed = seed;
    c.main.looping = false;
    c.main.duration = 0.3f;
    // Long enough to see the pieces fall: even at the top speed of 2500, gravity of 1800 stops the
    // climb within 2500 / 1800 = 1.39 seconds, less than the shortest lifetime of 1.6.
    c.main.startLifetime = {1.6f, 2.2f};
    c.main.startSpeed = {1700, 2500};
    c.main.startSize = {22, 36};
    c.main.startRotation = {0, 360};
    c.main.startColorChoices = PARTY;
    c.main.gravity = {0, -1800};
    c.main.drag = 0.7f;
    c.shape.rotation = turn;
    c.shape.angle = 16;
    c.shape.radius = 20;
    // With the steady rate at zero, everything comes from the burst of 70 at time 0.
    c.emission.rateOverTime = 0;
    c.emission.bursts = {{0, 70}};
    c.rotationOverLifetime.enabled = true;
    c.rotationOverLifetime.angularVelocity = {-420, 420};
    c.colorOverLifetime.enabled = true;
    c.colorOverLifetime.color = Gradient::FadeOut(0.7f);
    return c;
}

ParticleSystem& Confetti(World& w, GameObject& parent) {
    // At y = 1000 the emitter is 40 above the design's top edge of 960, so pieces come into being
    // out of view on a window of the design's shape.
    ParticleSystem& c = Node(w, parent, "Confetti", {0, 1000}, {1080, 40}).AddComponent<ParticleSystem>();
    c.SetSprite(Art(w, "ui/confetti.png"));
    c.main.randomSeed = 5;
    c.main.playOnAwake = true;
    c.main.startLifetime = {5, 7};
    c.main.startSpeed = {60, 160};
    c.main.startSize = {18, 28};
    c.main.startRotation = {0, 360};
    c.main.startColorChoices = PARTY;
    c.main.gravity = {0, -140};
    c.main.drag = 0.5f;
    c.shape.rotation = 180;  // down
    c.shape.angle = 20;
    // Slightly more than half the 1080 design width, so the fall reaches both sides.
    c.shape.radius = 560;
    // Nine a second living 5 to 7 seconds keeps roughly 45 to 63 pieces in the air at once.
    c.emission.rateOverTime = 9;
    c.rotationOverLifetime.enabled = true;
    c.rotationOverLifetime.angularVelocity = {-200, 200};
    c.colorOverLifetime.enabled = true;
    c.colorOverLifetime.color = Gradient::FadeOut(0.8f);
    return c;
}

// The gift-progress row: parts in a horizontal layout, each pulsing when its "Speed" is 1.
void Progress(World& w, GameObject& parent) {
    GameObject& row = Node(w, parent, "Progress", {-250, 700}, {430, 80});
    auto& layout = row.AddComponent<HorizontalLayoutGroup>();
    layout.spacing = 14;
    layout.childAlignment = TextAnchor::MiddleCenter;
    // Without forced expansion the parts keep their preferred size and stay together in the
    // middle. Five parts of 70 with four gaps of 14 take 406 of the row's 430, so another part
    // would not fit at this size.
    layout.childForceExpandWidth = layout.childForceExpandHeight = false;
    auto& driver = row.AddComponent<ShowcaseProgress>();
    for (int i = 0; i < 5; ++i) {
        // The position is left empty because the layout group places the parts; the last of the
        // five is the sparkle.
        Image& part = Picture(w, row, ("Part" + std::to_string(i)).c_str(),
                              i == 4 ? "ui/sparkle.png" : "ui/coin.png", {}, {64, 64});
        auto& size = part.gameObject().AddComponent<LayoutElement>();
        size.preferredWidth = size.preferredHeight = 70;
        AnimationClip bounce = Pulse(0.8f);
        Animator& animator = part.gameObject().AddComponent<Animator>();
        // The state's speed of 1 is scaled by the animator's "Speed" parameter, which is how one
        // part can pulse while its neighbours stand still. The parameter name is matched as a
        // string.
        animator.AddState(AnimatorState{"Current", bounce, 1, "Speed"});
        // Pushed in creation order, so an index in the driver's list is also the part's place in
        // the row.
        driver._parts.push_back(Ref<Animator>(&animator));
    }
}

// A scroll view of day tiles in a grid that grows with its items.
void StageList(World& w, GameObject& parent) {
    // The view is a fixed window of 540 x 230 whose mask cuts the tiles; the content object inside
    // it is the part that moves.
    GameObject& view = Node(w, parent, "StageList", {200, -410}, {540, 230});
    view.AddComponent<Image>().SetColor({1, 0.97f, 0.9f, 1});
    view.AddComponent<RectMask>();
    auto& scroll = view.AddComponent<ScrollRect>();
    scroll.horizontal = false;
    GameObject& content = w.CreateObject("Content", &view);
    // Anchored across the top edge with the pivot at the top, so the content takes the view's
    // width and any added height extends downwards, leaving the first row in place.
    content.transform().SetAnchors({0, 1}, {1, 1});
    content.transform().SetPivot({0.5f, 1});
    content.transform().SetAnchoredPosition({0, 0});
    content.transform().SetSizeDelta({0, 0});
    auto& grid = content.AddComponent<GridLayoutGroup>();
    // Three columns need 3 * 160 + 2 * 12 + 2 * 14 = 532 units, just inside the view's 540. Twelve
    // days make four rows, 4 * 70 + 3 * 12 + 2 * 14 = 344 high against 230 visible, so there are
    // 114 units to scroll.
    grid.cellSize = {160, 70};
    grid.spacing = {12, 12};
    grid.padding = {14, 14, 14, 14};
    grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = 3;
    grid.childAlignment = TextAnchor::UpperCenter;
    // Takes the height from the grid's preferred size, replacing the zero height set above;
    // without it the scroll view would have no extent to scroll over.
    content.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    scroll.content = Ref<GameObject>(&content);
    for (int day = 1; day <= 12; ++day) {
        Image& tile =
            Picture(w, content, ("Day" + std::to_string(day)).c_str(), "ui/button_plate.png", {}, {160, 70});
        if (day == 12) tile.SetColor({0.7f, 1, 0.7f, 1});  // today
        Text& label = Label(w, tile.gameObject(), "Text", "第" + std::to_string(day) + "天", {0, 3},
                            {150, 60}, 34, Color::White());
        label.gameObject().AddComponent<Outline>().SetEffectColor({0.3f, 0.2f, 0.1f, 0.8f});
    }
}

// Adds the button and hands it back so the caller can attach its listener in the same expression.
Button& Clickable(GameObject& object) {
    return object.AddComponent<Button>();
}

// A free painting pad: the Painter fills its own canvas, so pointer pixels are pad pixels. A
// scripted brush signs it once; a finger paints on it too, and the painting stays.
void PaintPad(World& w, GameObject& parent) {
    // The plate is the visible frame; the smaller surface on it is what gets painted, so strokes
    // end before the plate's border.
    GameObject& plate = Picture(w, parent, "PaintPad", "ui/panel.png", {215, -622}, {500, 140}).gameObject();
    GameObject& surface = Node(w, plate, "Painter", {}, {470, 110});
    surface.AddComponent<Image>();
    Painter& painter = surface.AddComponent<Painter>();
    painter.lineColor = INK;
    // The Canvas is added to the painted surface itself and not borrowed from the scene, which is
    // what makes the pad's pixels its own coordinates.
    painter._canvas = Ref<Canvas>(&surface.AddComponent<Canvas>());
    surface.AddComponent<ShowcaseScribble>()._painter = Ref<Painter>(&painter);
}

// A page that turns itself over (the page-flip material, driven by FlipTest) and uncovers the
// picture beneath; it comes back every few seconds, or when its slot is tapped.
void FlipSlot(World& w, GameObject& parent) {
    GameObject& slot = Picture(w, parent, "FlipSlot", "ui/panel.png", {-300, -622}, {300, 140}).gameObject();
    // Lies at the same place and size as the page, which is created later and therefore covers it
    // until it turns. Pointer hits are off on both so that a tap goes to the slot.
    Picture(w, slot, "Beneath", "stages/001/after.png", {-70, 0}, {110, 110}).SetRaycastTarget(false);
    Label(w, slot, "Caption", "翻页", {80, 0}, {130, 80}, 44, LABEL_DARK);
    // The flip material reads the whole texture: the picture's own, not its part of a page.
    Image& page = Node(w, slot, "FlipPage", {-70, 0}, {110, 110}).AddComponent<Image>();
    page.SetSprite(OwnArt(w, "stages/001/before.png"));
    page.SetRaycastTarget(false);
    page.material().name = FlipTest::MATERIAL;
    page.SetMaterialFloat(FlipTest::FLIP, 1);
    FlipTest& flip = page.gameObject().AddComponent<FlipTest>();
    auto& flipper = slot.AddComponent<ShowcaseFlipper>();
    flipper._flip = Ref<FlipTest>(&flip);
    // The listener captures this Ref by value and tests it at tap time, so a flipper that has gone
    // is skipped instead of being reached through a dangling reference. The other buttons follow
    // the same pattern.
    Ref<ShowcaseFlipper> flipperRef(&flipper);
    slot.AddSubscription(Clickable(slot).AddListener([flipperRef] {
        if (ShowcaseFlipper* f = flipperRef.get()) f->Flip();
    }));
}

// The creation order below is the drawing order: desk, sheet, top bar, stage panel, lower widgets,
// buttons, effects. Moving a block changes what covers what. The wiring at the end comes last
// because it refers to objects from several blocks.
void BuildShowcase(World& w) {
    GameObject& canvas = w.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.transform().SetSize({REFERENCE_WIDTH, REFERENCE_HEIGHT});
    // The desk covers the window; the sheet on it keeps the design's size under the design's
    // layout, on a tall or a landscape window too.
    Image& desk = Picture(w, canvas, "Desk", "ui/desk.png", {}, {REFERENCE_WIDTH, REFERENCE_HEIGHT});
    desk.gameObject().AddComponent<FitScreen>();
    desk.SetRaycastTarget(false);
    Picture(w, canvas, "Background", "ui/background.png", {}, {REFERENCE_WIDTH, REFERENCE_HEIGHT})
        .SetRaycastTarget(false);

    // Top bar: the day plate, the gift progress and the coin counter.
    GameObject& day = Picture(w, canvas, "DayPlate", "ui/day_plate.png", {0, 830}, {400, 130}).gameObject();
    Text& dayText = Label(w, day, "DayText", "第12天", {0, 6}, {360, 110}, 72, Color::White());
    auto& dayOutline = dayText.gameObject().AddComponent<Outline>();
    dayOutline.SetEffectColor({0.55f, 0.16f, 0.12f, 1});
    dayOutline.SetEffectDistance({3, -3});
    Progress(w, canvas);
    // The coin and its text are children of the plate, so their positions are relative to the
    // plate's centre and they move with it.
    GameObject& coins =
        Picture(w, canvas, "CoinPlate", "ui/coin_plate.png", {360, 700}, {300, 96}).gameObject();
    Picture(w, coins, "Coin", "ui/coin.png", {-110, 0}, {96, 96});
    Text& coinText = Label(w, coins, "CoinText", "+ 10", {30, 0}, {200, 90}, 56, Color::White());
    coinText.gameObject().AddComponent<Outline>().SetEffectDistance({2, -2});
    auto& counter = coins.AddComponent<ShowcaseCounter>();
    counter._label = Ref<Text>(&coinText);

    // The drawing area: a stage picture through a UV rectangle, masked, the stroke on top.
    GameObject& panel = Picture(w, canvas, "Panel", "ui/panel.png", {0, 190}, {940, 920}).gameObject();
    // The mask is smaller than the 900 x 900 picture inside it and cuts 20 units off either side
    // and 30 off the top and bottom. The stroke, dust and cursor are children of the same area, so
    // they are cut at the same edges.
    GameObject& area = Node(w, panel, "PictureMask", {0, 0}, {860, 840});
    area.AddComponent<RectMask>();
    RawImage& stage = Node(w, area, "StagePicture", {}, {900, 900}).AddComponent<RawImage>();
    stage.SetTexture(OwnArt(w, "stages/001/before.png").texture);
    // Trims 4 percent from every side of the picture, since 0.04 + 0.92 = 0.96. The rectangle is
    // measured over the whole texture, which is why the picture is loaded on its own and not as a
    // part of a page.
    stage.SetUvRect({0.04f, 0.04f, 0.92f, 0.92f});
    // Created after the picture and before the dust and cursor, giving the order picture, line,
    // dust, cursor from back to front.
    LineRenderer& line = Node(w, area, "Line", {}, {10, 10}).AddComponent<LineRenderer>();
    line.SetWidth(16, 16);
    line.SetStartColor(INK);
    line.SetEndColor(INK);
    ParticleSystem& dust = Dust(w, area);
    Image& cursorImage = Picture(w, area, "Cursor", "ui/cursor_pencil.png", {}, {128, 128});
    cursorImage.SetRaycastTarget(false);
    GameObject& cursor = cursorImage.gameObject();
    // Moves the anchor point to a tenth of the size from the lower left, 12.8 units in on both
    // axes, so that spot of the picture lands on the position given to the cursor and not its
    // middle.
    cursor.transform().SetPivot({0.1f, 0.1f});
    cursor.SetActive(false);

    // A tilted sticker: its rotated mask cuts the big coin.
    GameObject& sticker = Node(w, canvas, "Sticker", {-330, -410}, {240, 200}, 12);
    sticker.AddComponent<Image>().SetColor({1, 0.95f, 0.82f, 1});
    sticker.AddComponent<RectMask>();
    // Deliberately too large for the sticker: from its centre at (70, -40) it reaches x = 200 and
    // y = -170, while the sticker ends at 120 and -100, so the mask removes 80 units on the right
    // and 70 at the bottom.
    Picture(w, sticker, "BigCoin", "ui/coin.png", {70, -40}, {260, 260});
    Label(w, sticker, "Free", "免费解锁", {0, 55}, {240, 80}, 46, LABEL_DARK);
    // Sparkles pulsing out of step.
    GameObject& sparkles = Node(w, canvas, "Sparkles", {-330, -410}, {10, 10});
    const Vec2 spots[] = {{-140, 110}, {130, 120}, {150, -110}};
    for (int i = 0; i < 3; ++i) {
        Image& s = Picture(w, sparkles, ("Sparkle" + std::to_string(i)).c_str(), "ui/sparkle.png", spots[i],
                           {64, 64});
        s.SetRaycastTarget(false);
        s.gameObject().AddComponent<Animator>().AddState("Pulse", Pulse(1.2f));
    }
    // 0.4 is a third of the 1.2-second pulse and there are three sparkles, so the count, the pulse
    // length and this step belong together.
    sparkles.AddComponent<ShowcaseOffsets>().step = 0.4f;
    StageList(w, canvas);
    PaintPad(w, canvas);
    FlipSlot(w, canvas);

    // Buttons: the hint (it shakes now and then, and when tapped), the free unlock (adds
    // coins) and next (draws the stroke again).
    GameObject& hint =
        Picture(w, canvas, "BtnHint", "ui/btn_hint.png", {-400, -790}, {160, 160}).gameObject();
    // One animator serves both the periodic beat and the tap listener below; both states are added
    // before either is given a Ref to it.
    Animator& hintAnimator = hint.AddComponent<Animator>();
    AddHintStates(hintAnimator);
    hint.AddComponent<ShowcaseBeat>()._animator = Ref<Animator>(&hintAnimator);
    GameObject& unlock =
        Picture(w, canvas, "BtnUnlock", "ui/button_plate.png", {-40, -790}, {330, 128}).gameObject();
    Label(w, unlock, "Text", "免费解锁", {0, 6}, {300, 100}, 54, Color::White())
        .gameObject()
        .AddComponent<Outline>()
        .SetEffectColor({0.7f, 0.35f, 0.05f, 0.9f});
    GameObject& next = Picture(w, canvas, "BtnNext", "ui/btn_next.png", {310, -790}, {360, 128}).gameObject();
    Label(w, next, "Text", "Next", {-45, 6}, {220, 100}, 54, Color::White());

    // Celebration on top of everything.
    GameObject& effects = Node(w, canvas, "Effects", {}, {});
    effects.transform().StretchToParent();
    Confetti(w, effects);
    ParticleSystem& left = Cracker(w, effects, "CrackerLeft", -520, -24, 21);
    ParticleSystem& right = Cracker(w, effects, "CrackerRight", 520, 24, 22);

    // Wired here, after the effects block, because it needs the crackers as well as the line, dust
    // and cursor made earlier. It lives on the masked area whose children it is given.
    ShowcasePen& pen = area.AddComponent<ShowcasePen>();
    pen._line = Ref<LineRenderer>(&line);
    pen._dust = Ref<ParticleSystem>(&dust);
    pen._cursor = Ref<GameObject>(&cursor);
    pen._crackers = {Ref<ParticleSystem>(&left), Ref<ParticleSystem>(&right)};

    Ref<Animator> hintRef(&hintAnimator);
    // The state name must match the one given in AddHintStates. The final zero starts the clip
    // from its beginning, so a tap in the middle of a shake starts it over.
    hint.AddSubscription(Clickable(hint).AddListener([hintRef] {
        if (Animator* a = hintRef.get()) a->Play("Shake", 0, 0);
    }));
    Ref<ShowcaseCounter> counterRef(&counter);
    // A tap passes 10 to the counter on the coin plate, whose label starts out as "+ 10".
    unlock.AddSubscription(Clickable(unlock).AddListener([counterRef] {
        if (ShowcaseCounter* c = counterRef.get()) c->Add(10);
    }));
    Ref<ShowcasePen> penRef(&pen);
    next.AddSubscription(Clickable(next).AddListener([penRef] {
        if (ShowcasePen* p = penRef.get()) p->Restart();
    }));
}

}  // namespace

// Registers the builder under its name; nothing is created until the world builds that scene.
void RegisterShowcaseScene(World& world) {
    world.RegisterScene(SHOWCASE_SCENE, BuildShowcase);
}

}  // namespace vindrel
