#include "engine/ui/ui_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/bitmap.h"
#include "engine/ui/graphic.h"
#include "engine/ui/outline.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_painter.h"

namespace vindrel {

UiRenderer::UiRenderer(World& world, RenderDevice& device, const std::string& fontJson)
    : world_(world), device_(device), font_(FontAtlas::Load(fontJson)) {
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
    if (!forced_ && !world_.changed()) return;
    // The world's viewport is in window pixels from the top; targets count from the bottom.
    const Rect vp = world_.viewport();
    const Vec2 window = world_.windowSize();
    list_.viewport = {static_cast<int>(vp.x), static_cast<int>(window.y - vp.y - vp.height),
                      static_cast<int>(vp.width), static_cast<int>(vp.height)};
    list_.clearColor = clearColor;
    list_.barColor = barColor;
    DrawListBuilder builder(list_);
    UiPainter painter(builder, world_.WorldToScreenMatrix(), font_, fontTexture_);
    for (GameObject* root : world_.Roots()) Visit(*root, painter);
    // Glyphs the labels just asked for, on an atlas that draws them as they are used.
    const Bitmap& atlas = font_.AtlasBitmap();
    for (const IntRect& r : font_.DrawRequested())
        device_.UpdateTexture(fontTexture_, r, &atlas.rgba[static_cast<size_t>(r.y) * atlas.width + r.x],
                              atlas.width);
    if (int open = builder.Finish()) LogError("ui: " + std::to_string(open) + " masks left open; closed");
    stats_ = device_.Render(list_);
    world_.ClearChanged();
    forced_ = false;
    rendered_ = true;
}

}  // namespace vindrel
