#include "engine/ui/ui_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/bitmap.h"
#include "engine/render/texture_library.h"
#include "engine/ui/graphic.h"
#include "engine/ui/outline.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_painter.h"

namespace vindrel {

UiRenderer::UiRenderer(World& world, RenderDevice& device, const std::string& fontJson,
                       ImagePrefetch* prefetch)
    : world_(world), device_(device), font_(FontAtlas::Load(fontJson, prefetch)) {
    fontTexture_ = CreateTexture(device_, font_.AtlasBitmap());
    world_.AddSystem(this);
}

namespace {

// Outlines of the object, drawn beneath each of its graphics.
void PaintOutlines(GameObject& object, Graphic& g, UiPainter& painter) {
    for (Outline* o : object.GetComponents<Outline>()) {
        if (!o->enabled()) continue;
        const Vec2 d = o->effectDistance();
        PaintEffect effect{{}, o->effectColor(), o->useGraphicAlpha()};
        if (dynamic_cast<Text*>(&g)) {
            effect.thicken = std::max(std::fabs(d.x), std::fabs(d.y));
            painter.SetEffect(&effect);
            g.Populate(painter);
        } else {
            for (Vec2 offset : {Vec2{d.x, d.y}, Vec2{d.x, -d.y}, Vec2{-d.x, d.y}, Vec2{-d.x, -d.y}}) {
                effect.offset = offset;
                painter.SetEffect(&effect);
                g.Populate(painter);
            }
        }
        painter.SetEffect(nullptr);
    }
}

}  // namespace

UiRenderer::~UiRenderer() {
    world_.RemoveSystem(this);
    device_.DestroyTexture(fontTexture_);
}

void UiRenderer::Visit(GameObject& object, UiPainter& painter) {
    if (!object.activeSelf()) return;
    RectMask* mask = object.GetComponent<RectMask>();
    if (mask && !mask->enabled()) mask = nullptr;
    for (size_t i = 0; i < object.componentCount(); ++i) {
        auto* g = dynamic_cast<Graphic*>(object.GetComponentAt(i));
        if (!g || !g->enabled() || (mask && !mask->showMaskGraphic)) continue;
        PaintOutlines(object, *g, painter);
        g->Populate(painter);
    }
    // A mask over nothing shown costs no stencil passes (an idle page-curl book has two).
    bool clips = false;
    for (size_t i = 0; mask && !clips && i < object.childCount(); ++i)
        clips = object.GetChild(i)->activeSelf();
    if (clips) painter.PushMask(object.transform());
    for (size_t i = 0; i < object.childCount(); ++i) Visit(*object.GetChild(i), painter);
    if (clips) painter.PopMask();
}

void UiRenderer::Render() {
    rendered_ = false;
    // In the background (paused, or the window hidden) nothing is drawn at all; coming back,
    // the whole screen is, since a hidden window may have lost it.
    if (world_.paused()) {
        forced_ = true;
        return;
    }
    if (!forced_ && !world_.changed()) return;
    world_.ClearChanged();
    // The whole window is drawn: the design's viewport where it is (in window pixels from the
    // top; targets count from the bottom) and, around it, the rest of the world at the same
    // scale, so wider or taller windows show more of the desk instead of bars.
    const Rect vp = world_.viewport();
    const Vec2 window = world_.windowSize();
    next_.viewport = {0, 0, static_cast<int>(window.x), static_cast<int>(window.y)};
    next_.clearColor = clearColor;
    next_.barColor = barColor;
    DrawListBuilder builder(next_, /*reorder=*/true);
    const Affine2D toWindow =
        Affine2D::Trs({vp.x, window.y - vp.y - vp.height}, 0, {1, 1}) * world_.WorldToScreenMatrix();
    UiPainter painter(builder, toWindow, font_, fontTexture_);
    for (GameObject* root : world_.Roots()) Visit(*root, painter);
    // Glyphs the labels just asked for, on an atlas that draws them as they are used.
    const Bitmap& atlas = font_.AtlasBitmap();
    for (const IntRect& r : font_.DrawRequested())
        device_.UpdateTexture(fontTexture_, r, &atlas.rgba[static_cast<size_t>(r.y) * atlas.width + r.x],
                              atlas.width);
    if (int open = builder.Finish()) LogError("ui: " + std::to_string(open) + " masks left open; closed");
    if (auto* textures = world_.GetSystem<TextureLibrary>()) textures->NoteDrawn(next_);

    // The pixels of each command's texture now, to tell at the next frame which changed.
    nextVersions_.resize(next_.commands.size());
    textureChanged_.resize(next_.commands.size());
    for (size_t i = 0; i < next_.commands.size(); ++i) {
        nextVersions_[i] = device_.ContentVersion(next_.commands[i].texture);
        textureChanged_[i] = i >= shownVersions_.size() || nextVersions_[i] != shownVersions_[i];
    }
    if (!DrawChanges()) return;
    std::swap(shown_, next_);
    std::swap(shownVersions_, nextVersions_);
    shownValid_ = true;
    forced_ = false;
}

bool UiRenderer::DrawChanges() {
    const bool comparable = !forced_ && shownValid_ && device_.CountsContentVersions() &&
                            next_.viewport == shown_.viewport && next_.clearColor == shown_.clearColor &&
                            next_.barColor == shown_.barColor;
    next_.redraw.clear();
    if (comparable) {
        const ListChange change = CompareLists(shown_, next_, textureChanged_);
        if (!change.whole) {
            // The changed places on the canvas, in target pixels.
            const IntRect& vp = next_.viewport;
            double area = 0;
            for (const IntRect& r : change.regions) {
                const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
                const int x1 = std::min(r.x + r.width, vp.width), y1 = std::min(r.y + r.height, vp.height);
                if (x1 <= x0 || y1 <= y0) continue;  // off the canvas
                next_.redraw.push_back({vp.x + x0, vp.y + y0, x1 - x0, y1 - y0});
                area += double(x1 - x0) * (y1 - y0);
            }
            // Marked, but nothing on the screen differs: nothing to draw or present.
            if (next_.redraw.empty()) return false;
            if (!screenKept_ || area > PARTIAL_REDRAW_MAX_SHARE * double(vp.width) * vp.height)
                next_.redraw.clear();
        }
    }
    stats_ = device_.Render(next_);
    rendered_ = true;
    inFull_ = next_.redraw.empty();
    redrawn_.swap(next_.redraw);
    next_.redraw.clear();
    return true;
}

}  // namespace vindrel
