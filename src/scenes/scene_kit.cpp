/*
 * Turns design coordinates into scene objects. Node creates an object on the UI layer, and Fill,
 * Picture, Label and the buttons add their components on top of it, so a change there reaches all
 * of them. Art supplies the sprites and gives blank ones when the world has no texture library, so
 * scenes can still be built without rendering. Pinning is a second step that rewrites the anchors
 * of an object already placed from the centre.
 */
#include "scenes/scene_kit.h"

#include "engine/log.h"
#include "engine/render/texture_library.h"
#include "engine/ui/canvas.h"
#include "engine/ui/fit_screen.h"
#include "engine/world.h"

namespace vindrel {

SceneKit::SceneKit(World& world) : world_(world), textures_(world.GetSystem<TextureLibrary>()) {}

Canvas& SceneKit::MakeCanvas() {
    GameObject& root = world_.CreateObject("Canvas");
    root.SetLayer(world_.NameToLayer("UI"));
    root.transform().SetSizeDelta({REFERENCE_WIDTH, REFERENCE_HEIGHT});
    return root.AddComponent<Canvas>();
}

// Call it on the panel in any order relative to its other children: the backdrop is moved to the
// front of the sibling list, beneath them all.
GameObject& SceneKit::Modal(GameObject& panel) {
    GameObject& backdrop = Node("ModalBackdrop", &panel);
    backdrop.SetAsFirstSibling();
    backdrop.AddComponent<FitScreen>();  // the panel's own place and scale undone
    Image& blocker = backdrop.AddComponent<Image>();
    blocker.SetColor({1, 1, 1, 0});  // invisible: draws nothing
    blocker.SetRaycastTarget(true);
    return backdrop;
}

Image& SceneKit::Backdrop(const std::string& name, GameObject* parent, const std::string& art,
                          bool keepAspect) {
    Image& image = Picture(name, parent, art, {}, {REFERENCE_WIDTH, REFERENCE_HEIGHT});
    image.gameObject().AddComponent<FitScreen>().keepAspect = keepAspect;
    return image;
}

namespace {
// Re-anchors a centre-anchored object to the middle of its parent's edge at `edgeY` (0 bottom,
// 1 top), at the same place in the design.
GameObject& Pin(GameObject& object, float edgeY) {
    RectTransform& t = object.transform();
    // Read before the anchors change, while it is still the offset from the parent's centre that
    // the formula below expects.
    const Vec2 at = t.anchoredPosition();
    t.SetAnchors({0.5f, edgeY}, {0.5f, edgeY});
    // The new anchor lies (edgeY - 0.5) * 1920 from the centre, and that distance is taken off. At
    // the top, y = 835 becomes 835 - 960 = -125; at the bottom, y = -790 becomes -790 + 960 = 170.
    // Pinning an object twice would subtract the distance twice.
    t.SetAnchoredPosition({at.x, at.y - (edgeY - 0.5f) * REFERENCE_HEIGHT});
    return object;
}
}  // namespace

GameObject& SceneKit::PinTop(GameObject& object) {
    return Pin(object, 1);
}

GameObject& SceneKit::PinBottom(GameObject& object) {
    return Pin(object, 0);
}

namespace {
// The paper's band (design units from its top) that stretches: only the sheet's straight sides
// cross it, so it stretches without showing.
constexpr float PAPER_BAND_TOP = 1100;
constexpr float PAPER_BAND_BOTTOM = 1600;

// The part of `sprite` between `top` and `bottom`, in design units from the picture's top.
Sprite Rows(Sprite sprite, float top, float bottom) {
    // Texture v runs upwards while top and bottom are measured downwards, hence the 1 - x. For the
    // band on a whole texture, v0 = 1 - 1600/1920 = 0.167 and v1 = 1 - 1100/1920 = 0.427. Scaling
    // by the sprite's own uv keeps the cut right when the sprite is a part of a larger page.
    const float v0 = sprite.uv.y + sprite.uv.height * (1 - bottom / REFERENCE_HEIGHT);
    const float v1 = sprite.uv.y + sprite.uv.height * (1 - top / REFERENCE_HEIGHT);
    sprite.uv = {sprite.uv.x, v0, sprite.uv.width, v1 - v0};
    sprite.pixelSize.y *= (bottom - top) / REFERENCE_HEIGHT;
    return sprite;
}
}  // namespace

GameObject& SceneKit::Paper(const std::string& name, GameObject* parent) {
    GameObject& paper = Fill(name, parent);
    const Sprite sheet = Art("ui/paper.png");
    const float half = REFERENCE_HEIGHT / 2, bottomRows = REFERENCE_HEIGHT - PAPER_BAND_BOTTOM;
    auto part = [&](const char* partName, float top, float bottom) -> Image& {
        // The part's centre, measured from the sheet's centre: the top part spans 0 to 1100, so it
        // sits at 960 - 550 = 410 with a height of 1100.
        GameObject& o =
            Node(partName, &paper, {0, half - (top + bottom) / 2}, {REFERENCE_WIDTH, bottom - top});
        Image& image = o.AddComponent<Image>();
        image.SetSprite(Rows(sheet, top, bottom));
        image.SetRaycastTarget(false);
        return image;
    };
    PinTop(part("Top", 0, PAPER_BAND_TOP).gameObject());
    PinBottom(part("Bottom", PAPER_BAND_BOTTOM, REFERENCE_HEIGHT).gameObject());
    RectTransform& band = part("Band", PAPER_BAND_TOP, PAPER_BAND_BOTTOM).transform();
    // Anchored to both the bottom and the top edge, so the height is the parent's plus the size
    // delta: 1920 - (1100 + 320) = 500 in the design, and 980 on a parent 2400 high. The offset
    // (320 - 1100) / 2 = -390 keeps its ends against the two pinned parts at any height.
    band.SetAnchors({0.5f, 0}, {0.5f, 1});
    band.SetSizeDelta({REFERENCE_WIDTH, -(PAPER_BAND_TOP + bottomRows)});
    band.SetAnchoredPosition({0, (bottomRows - PAPER_BAND_TOP) / 2});
    return paper;
}

Sprite SceneKit::Art(const std::string& art) {
    if (!textures_) return {};
    return textures_->Load(art);
}

GameObject& SceneKit::Node(const std::string& name, GameObject* parent, Vec2 position, Vec2 size) {
    GameObject& o = world_.CreateObject(name, parent);
    o.SetLayer(world_.NameToLayer("UI"));
    o.transform().SetSizeDelta(size);
    o.transform().SetAnchoredPosition(position);
    return o;
}

GameObject& SceneKit::Fill(const std::string& name, GameObject* parent) {
    GameObject& o = Node(name, parent);
    o.transform().StretchToParent();
    return o;
}

Image& SceneKit::Picture(const std::string& name, GameObject* parent, const std::string& art, Vec2 position,
                         Vec2 size) {
    Sprite sprite = Art(art);
    // One missing dimension is enough to drop both and take the picture's own size. A blank sprite
    // has no size to offer, so the object falls back to 100 x 100.
    if (size.x <= 0 || size.y <= 0) size = sprite.pixelSize.x > 0 ? sprite.pixelSize : Vec2{100, 100};
    GameObject& o = Node(name, parent, position, size);
    Image& image = o.AddComponent<Image>();
    image.SetSprite(sprite);
    image.SetRaycastTarget(false);
    return image;
}

Text& SceneKit::Label(const std::string& name, GameObject* parent, const std::string& text, float fontSize,
                      Vec2 position, Vec2 size, Color color, TextAnchor align) {
    GameObject& o = Node(name, parent, position, size);
    Text& label = o.AddComponent<Text>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetColor(color);
    label.SetAlignment(align);
    return label;
}

Button& SceneKit::PictureButton(const std::string& name, GameObject* parent, const std::string& art,
                                Vec2 position, Vec2 size) {
    Image& image = Picture(name, parent, art, position, size);
    // Picture turns pointer hits off, so without this the button would have no graphic to be
    // tapped on.
    image.SetRaycastTarget(true);
    Button& button = image.gameObject().AddComponent<Button>();
    button.targetGraphic = Ref<Graphic>(&image);
    return button;
}

Button& SceneKit::TextButton(const std::string& name, GameObject* parent, const std::string& text,
                             float fontSize, Vec2 position, Vec2 size, Color color) {
    GameObject& o = Node(name, parent, position, size);
    Image& hit = o.AddComponent<Image>();
    hit.SetColor({1, 1, 1, 0});  // invisible: only the label is drawn
    hit.SetRaycastTarget(true);
    Text& label = Label("Label", &o, text, fontSize, {}, size, color);
    Button& button = o.AddComponent<Button>();
    button.targetGraphic = Ref<Graphic>(&label);  // the label shows the press
    return button;
}

}  // namespace vindrel
