// Small helpers for building scenes in code: positioned nodes, images from the baked art,
// labels and buttons. Positions are world units relative to the parent's centre.
#pragma once
#include <string>
#include <vector>

#include "engine/effects/particle_system.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace vindrel {

class Canvas;
class TextureLibrary;

// The game's colours.
namespace palette {
constexpr Color INK = {0x3D / 255.f, 0x2F / 255.f, 0x2B / 255.f, 1};  // outlines and text
constexpr Color PAPER = {0xFF / 255.f, 0xF7 / 255.f, 0xE6 / 255.f, 1};
constexpr Color WARM = {0xFF / 255.f, 0xD4 / 255.f, 0x5C / 255.f, 1};  // sparkles, coins
constexpr Color WHITE = {1, 1, 1, 1};
constexpr Color LINK = {0x4F / 255.f, 0x86 / 255.f, 0xB8 / 255.f, 1};     // text links in panels
constexpr Color DIM = {0x2B / 255.f, 0x1E / 255.f, 0x18 / 255.f, 0.55f};  // behind an open panel
// The confetti of a celebration.
inline const std::vector<Color> CONFETTI = {Color::FromRgba(0xFF6B6BFF), Color::FromRgba(0xFFD45CFF),
                                            Color::FromRgba(0x6BCB77FF), Color::FromRgba(0x4D96FFFF),
                                            Color::FromRgba(0xC77DFFFF)};
}  // namespace palette

class SceneKit {
  public:
    explicit SceneKit(World& world);

    // The root of a scene's UI: "Canvas", on the UI layer, holding the design canvas.
    Canvas& MakeCanvas();
    // Makes a panel or screen modal: a transparent backdrop over the whole window becomes the
    // panel's first child, so it shows and hides with the panel and takes every pointer event
    // the panel's own elements leave, and nothing behind the panel is touched while it is up.
    GameObject& Modal(GameObject& panel);
    // A full-bleed picture drawn for the 1080x1920 design: covers the whole window, at its own
    // aspect (cropped) or stretched (a pattern such as the desk's grain).
    Image& Backdrop(const std::string& name, GameObject* parent, const std::string& art,
                    bool keepAspect = true);
    // Keeps an object of the top (bottom) of the screen at its design distance from the canvas's
    // top (bottom) edge, so on a taller screen it moves out with the edge, inside the safe area.
    // It keeps its place in the 1080x1920 design.
    GameObject& PinTop(GameObject& object);
    GameObject& PinBottom(GameObject& object);
    // The sheet of paper the play and room screens sit on, over the whole design height: its
    // top and bottom keep their design distance from the screen's edges like the pinned bars
    // and buttons, and a plain band across its middle stretches between them.
    GameObject& Paper(const std::string& name, GameObject* parent);

    GameObject& Node(const std::string& name, GameObject* parent, Vec2 position = {}, Vec2 size = {100, 100});
    // A node stretched over its parent.
    GameObject& Fill(const std::string& name, GameObject* parent);
    // An image of a baked art file ("ui/coin.png"); size 0 means the picture's own size.
    Image& Picture(const std::string& name, GameObject* parent, const std::string& art, Vec2 position,
                   Vec2 size = {});
    Text& Label(const std::string& name, GameObject* parent, const std::string& text, float fontSize,
                Vec2 position, Vec2 size, Color color = palette::INK,
                TextAnchor align = TextAnchor::MiddleCenter);
    Button& PictureButton(const std::string& name, GameObject* parent, const std::string& art, Vec2 position,
                          Vec2 size = {});
    // A button that is only its label (a link in a panel): the whole rectangle takes the tap.
    Button& TextButton(const std::string& name, GameObject* parent, const std::string& text, float fontSize,
                       Vec2 position, Vec2 size, Color color = palette::INK);
    Sprite Art(const std::string& art);
    World& world() { return world_; }

  private:
    World& world_;
    TextureLibrary* textures_;
};

}  // namespace vindrel
