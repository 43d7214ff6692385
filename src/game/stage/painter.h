// Painter: a free painting surface. Dragging over it paints square blocks of lineColor into its
// own texture with the eraser's pointer and block mapping (PointerPixel, BlockPainter with
// 10 x 10 blocks), and the painting stays: releasing the pointer changes nothing. Only the
// rectangle a drag changed is uploaded.
//
// The texture has the size of the component's own rectangle; the pointer is mapped into
// _canvas's rectangle, so the surface lines up with its pixels when it fills that canvas.
#pragma once
#include "engine/component.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "game/stage/block_painter.h"

namespace vindrel {

class Painter : public Component,
                public IPointerDownHandler,
                public IDragHandler,
                public IPointerUpHandler,
                public IPointerEnterHandler,
                public IPointerExitHandler {
  public:
    static constexpr int BLOCK_SIZE = 10;

    PixelCanvas texture;  // what is painted, row 0 at the bottom
    Vec3 beforeMousePos;
    Color bgColor{0, 0, 0, 0};
    Color lineColor{0, 0, 0, 1};
    Ref<Canvas> _canvas;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData&) override {}
    void OnPointerEnter(PointerEventData&) override {}
    void OnPointerExit(PointerEventData&) override {}
    // The texture pixel under the input system's primary pointer.
    Vec3 GetPosition(const PointerEventData& eventData) const;
    // Paints the blocks of the segment from `end` towards `start`.
    void LineTo(Vec3 start, Vec3 end, Color color);
    // Uploads what LineTo changed since the last upload.
    void Apply();
    TextureId textureId() const { return textureId_; }

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    RenderDevice* Device() const;

    BlockPainter painter_;
    TextureId textureId_;
    IntRect changed_;
};

}  // namespace vindrel
