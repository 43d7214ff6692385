// LineDrawer: the drawing surface laid over the stage. While the pointer is down it draws the
// stroke (a polyline, or square blocks painted into its texture on eraser stages), moves the
// pencil or eraser cursor and the pen-tip dust, and measures the stroke; when the pointer is
// lifted the stroke is wiped and, one frame later, its DrawResult is published on OnDrawEnd.
// A point is correct when the UI ray cast at the pointer hits an element in "CorrectArea".
#pragma once
#include <vector>

#include "engine/component.h"
#include "engine/effects/line_renderer.h"
#include "engine/effects/particle_system.h"
#include "engine/reactive.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/world_slot.h"
#include "game/stage/block_painter.h"
#include "game/stage/draw_result.h"

namespace vindrel {

class LineDrawer : public Component,
                   public IPointerDownHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IDragHandler,
                   public IPointerUpHandler {
  public:
    Ref<LineRenderer> _lineRenderer;
    Ref<ParticleSystem> _dustEff;
    Ref<GameObject> _drawPencil;
    Ref<GameObject> _eraser;
    Ref<Canvas> _canvas;
    Ref<GameObject> _eraserMasked;

    std::vector<Vec3> positions;
    int correctCount = 0;
    float distance = 0;
    Vec2 leftBottom, rightTop;
    bool isIn = false;
    static constexpr WorldSlot<LineDrawer> Singleton{};
    float _selfZ = 0;
    PixelCanvas texture;
    Vec3 beforeMousePos;
    Color bgColor{0, 0, 0, 0};
    Color lineColor{0, 0, 0, 1};
    int blockWidth = 10;
    int blockHeight = 10;
    std::vector<Color> wcolor;

    bool IsEraserStage() const { return _isEraserStage; }
    void SetIsEraserStage(bool isEraser);
    const EventStream<DrawResult>& OnDrawEnd() const { return _drawEndSubject; }
    RectTransform& DustTf();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

    void SetActivePencilIfNeed(bool isActive);
    void SetPencilPositionIfNeed(Vec3 position);
    Vec3 GetPosition(const PointerEventData& eventData) const;
    void LineTo(Vec3 start, Vec3 end);
    void OnEnd();

    TextureId textureId() const { return textureId_; }
    // The texture pixels painted or cleared since the last call (for views of the paint).
    IntRect TakeChangedRect();

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    Vec3 PointOf(const PointerEventData& eventData) const;
    void CountIfCorrect(Vec2 screen);
    void UploadTexture(IntRect rect);
    Routine LateEnd();

    bool _isEraserStage = false;
    EventStream<DrawResult> _drawEndSubject;
    Ref<GameObject> _dustTf;
    BlockPainter painter_;
    TextureId textureId_;
    IntRect paintedSinceClear_;
    IntRect changedSinceTaken_;
    std::vector<RaycastResult> hits_;
};

}  // namespace vindrel
