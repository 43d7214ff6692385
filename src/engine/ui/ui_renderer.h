// UiRenderer: the engine system that draws the scene's UI. Each rendered frame it walks the
// loaded scenes in hierarchy order (parents before children, siblings in order), appends
// every live Graphic and RectMask to one draw list in viewport pixels and renders it to the
// screen, letter-boxed to the canvas. A frame in which nothing visible changed is skipped
// (the window then need not present either: see RenderedThisFrame).
#pragma once
#include <string>

#include "engine/text/font_atlas.h"
#include "engine/world.h"
#include "platform/render_device.h"

namespace vindrel {

class GameObject;
class UiPainter;

class UiRenderer final : public EngineSystem {
  public:
    // Registers itself with `world` and removes itself when destroyed. The font atlas is
    // loaded from `fontJson` (boxes and a log error when it is missing).
    UiRenderer(World& world, RenderDevice& device, const std::string& fontJson);
    ~UiRenderer() override;
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    void Render() override;
    // Redraws at the next Render even if nothing changed (after a window expose, say).
    void Invalidate() { forced_ = true; }
    bool RenderedThisFrame() const { return rendered_; }
    const RenderStats& lastStats() const { return stats_; }
    const FontAtlas& font() const { return font_; }
    Rgba8 clearColor{0, 0, 0, 255};
    Rgba8 barColor{0, 0, 0, 255};  // the letter-box bars beside or above the canvas

  private:
    void Visit(GameObject& object, UiPainter& painter);

    World& world_;
    RenderDevice& device_;
    FontAtlas font_;
    TextureId fontTexture_;
    DrawList list_;
    RenderStats stats_;
    bool forced_ = true;
    bool rendered_ = false;
};

}  // namespace vindrel
