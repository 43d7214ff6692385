// UiRenderer: the engine system that draws the scene's UI. Each rendered frame it walks the
// loaded scenes in hierarchy order (parents before children, siblings in order), appends
// every live Graphic and RectMask to one draw list in viewport pixels and renders it to the
// screen, letter-boxed to the canvas; quads join earlier batches of their style past what they
// do not overlap (see DrawListBuilder), so a screen is a few draws. A frame in which nothing
// visible changed is skipped (the window then need not present either: see
// RenderedThisFrame), and so is every frame while the application is in the background. A
// frame whose list differs from the one on the screen only in some triangles (a looping clip,
// a pulse, a stroke growing at its tip) redraws only the rectangles around them where the
// screen keeps its pixels; one whose list is the same draws nothing.
#pragma once
#include <string>
#include <vector>

#include "engine/text/font_atlas.h"
#include "engine/world.h"
#include "platform/render_device.h"

namespace vindrel {

class GameObject;
class ImagePrefetch;
class UiPainter;

class UiRenderer final : public EngineSystem {
  public:
    // Registers itself with `world` and removes itself when destroyed. The font atlas is
    // loaded from `fontJson` (boxes and a log error when it is missing), its image taken from
    // `prefetch` when it was decoded there.
    UiRenderer(World& world, RenderDevice& device, const std::string& fontJson,
               ImagePrefetch* prefetch = nullptr);
    ~UiRenderer() override;
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    void Render() override;
    // Redraws the whole screen at the next Render even if nothing changed (after a window
    // expose, say).
    void Invalidate() { forced_ = true; }
    bool RenderedThisFrame() const { return rendered_; }
    // Drawn this frame, and the whole screen, not only a changed rectangle of it.
    bool RenderedInFull() const { return rendered_ && inFull_; }
    // The rectangles (target pixels) the last drawn frame redrew; empty when drawn in full.
    const std::vector<IntRect>& redrawn() const { return redrawn_; }
    // Whether the screen keeps each frame's pixels until the next (nothing clears it after
    // presenting): a frame may then redraw only the rectangle around what changed.
    void SetScreenKept(bool kept) { screenKept_ = kept; }
    const RenderStats& lastStats() const { return stats_; }
    const FontAtlas& font() const { return font_; }
    Rgba8 clearColor{0, 0, 0, 255};
    Rgba8 barColor{0, 0, 0, 255};  // the letter-box bars beside or above the canvas

    // A partial redraw only while its rectangles are at most this share of the canvas; past it
    // the scissored frame saves too little over a whole one (bench/idle_bench).
    static constexpr double PARTIAL_REDRAW_MAX_SHARE = 0.5;

  private:
    void Visit(GameObject& object, UiPainter& painter);
    // Draws next_ against shown_: in full, or the rectangles around what differs, or (false)
    // not at all when nothing on the screen differs.
    bool DrawChanges();

    World& world_;
    RenderDevice& device_;
    FontAtlas font_;
    TextureId fontTexture_;
    // The frame on the screen, and the one being built; the content version of each
    // command's texture as drawn, and which of next_'s differ from shown_'s.
    DrawList shown_, next_;
    std::vector<uint32_t> shownVersions_, nextVersions_;
    std::vector<bool> textureChanged_;
    bool shownValid_ = false;
    RenderStats stats_;
    bool forced_ = true;
    bool rendered_ = false;
    bool inFull_ = false;
    std::vector<IntRect> redrawn_;
    bool screenKept_ = false;
};

}  // namespace vindrel
