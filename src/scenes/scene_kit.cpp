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
    const Vec2 at = t.anchoredPosition();
    t.SetAnchors({0.5f, edgeY}, {0.5f, edgeY});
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
