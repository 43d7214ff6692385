/*
 * Turns pointer events into one measured stroke. Pointer down resets the measurements, drags
 * extend them, and pointer up ends the stroke, whose result goes to subscribers a frame later. On
 * ordinary stages the stroke shows through the line renderer; on eraser stages it is painted into
 * a texture kept in memory, and the changed rectangles are copied to the device. Two rectangles
 * track the paint: one tells OnEnd what to clear, the other tells the reader of TakeChangedRect
 * what to refresh. A drag needs a pointer down before it, since it measures from the last point.
 */
#include "game/stage/line_drawer.h"

#include <algorithm>
#include <utility>

#include "engine/log.h"
#include "engine/render/texture_library.h"
#include "engine/world.h"
#include "game/foundation/singletons.h"

namespace vindrel {

void LineDrawer::Awake() {
    ClaimSingleton(Singleton, *this);
}

void LineDrawer::Start() {
    _selfZ = transform().position().z;
    if (_drawPencil) _drawPencil->SetActive(false);
    Rect r = transform().rect();
    // The size is cut to whole pixels, 99.8 to 99, and held to at least 1 so that the upload below
    // has a first pixel to point at.
    texture.width = std::max(1, int(r.width));
    texture.height = std::max(1, int(r.height));
    texture.Fill(ToRgba8(bgColor));
    // Without a device textureId_ stays empty, and painting goes on in memory alone.
    if (auto* library = world().GetSystem<TextureLibrary>(); library && library->device()) {
        textureId_ = library->device()->CreateTexture({texture.width, texture.height, TextureFilter::Linear},
                                                      &texture.pixels[0].r);
    }
    if (auto* image = GetComponent<Image>()) {
        // Covers the whole texture; the surface's own pivot is its lower-left corner.
        image->SetSprite({textureId_, {0, 0, 1, 1}, {float(texture.width), float(texture.height)}});
    }
    wcolor.assign(size_t(blockWidth) * size_t(blockHeight), lineColor);
}

void LineDrawer::OnDestroy() {
    if (!textureId_) return;
    if (auto* library = world().GetSystem<TextureLibrary>(); library && library->device())
        library->device()->DestroyTexture(textureId_);
}

void LineDrawer::SetIsEraserStage(bool isEraser) {
    _isEraserStage = isEraser;
    if (_eraserMasked) _eraserMasked->SetActive(isEraser);
}

// Falls back to the surface's own transform when there is no dust effect, so callers check
// _dustEff before moving what this returns.
RectTransform& LineDrawer::DustTf() {
    if (!_dustTf && _dustEff) _dustTf = Ref<GameObject>(&_dustEff->gameObject());
    return _dustTf ? _dustTf->transform() : transform();
}

Vec3 LineDrawer::PointOf(const PointerEventData& e) const {
    Vec3 hit = e.pointerCurrentRaycast.gameObject ? e.pointerCurrentRaycast.worldPosition
                                                  : Vec3(world().ScreenToWorld(e.position));
    // The depth is fixed to the surface's own, so drag distances are measured within its plane.
    return {hit.x, hit.y, _selfZ};
}

void LineDrawer::CountIfCorrect(Vec2 screen) {
    auto* events = world().GetSystem<EventSystem>();
    if (!events) return;
    int layer = world().NameToLayer("CorrectArea");
    hits_.clear();
    events->RaycastAll(screen, hits_);
    for (const RaycastResult& hit : hits_)
        if (hit.gameObject && hit.gameObject->layer() == layer) {
            // Stops at the first matching hit: overlapping answer areas still count a point once.
            ++correctCount;
            return;
        }
}

void LineDrawer::OnPointerEnter(PointerEventData&) {
    isIn = true;
}
void LineDrawer::OnPointerExit(PointerEventData&) {
    isIn = false;
}

void LineDrawer::OnPointerDown(PointerEventData& e) {
    positions.clear();
    correctCount = 0;
    distance = 0;
    Vec3 p = PointOf(e);
    // Both corners start on the first point, so a tap without a drag measures 0 by 0.
    leftBottom = rightTop = p.xy();
    CountIfCorrect(e.position);
    positions.push_back(p);
    if (_isEraserStage) {
        beforeMousePos = GetPosition(e);
    } else {
        if (_lineRenderer) {
            _lineRenderer->SetPositionCount(1);
            _lineRenderer->SetPosition(0, p);
        }
        if (_dustEff) {
            _dustEff->Play();
            DustTf().SetPosition(p + Vec3{0, 0, -0.01f});
        }
    }
    // Moved before it is shown, so the cursor does not flash at the place the last stroke ended.
    SetPencilPositionIfNeed(Vec3(world().ScreenToWorld(e.position)));
    SetActivePencilIfNeed(true);
}

void LineDrawer::OnDrag(PointerEventData& e) {
    // Points outside the surface are dropped. When the pointer comes back, the next segment runs
    // straight from the last point inside.
    if (!isIn) return;
    Vec3 p = PointOf(e);
    // Distance is the length of the path, not of the box: going from (0, 0) to (3, 4) and back
    // gives 10, while the box stays 3 by 4.
    distance += (p - positions.back()).Length();
    leftBottom = {std::min(leftBottom.x, p.x), std::min(leftBottom.y, p.y)};
    rightTop = {std::max(rightTop.x, p.x), std::max(rightTop.y, p.y)};
    CountIfCorrect(e.position);
    positions.push_back(p);
    if (_isEraserStage) {
        Vec3 c = GetPosition(e);
        LineTo(beforeMousePos, c);
        beforeMousePos = c;
    } else {
        if (_lineRenderer) {
            int n = _lineRenderer->positionCount();
            _lineRenderer->SetPositionCount(n + 1);
            _lineRenderer->SetPosition(n, p);
        }
        if (_dustEff) DustTf().SetPosition(p + Vec3{0, 0, -0.01f});
    }
    SetPencilPositionIfNeed(Vec3(world().ScreenToWorld(e.position)));
}

void LineDrawer::OnPointerUp(PointerEventData& e) {
    SetActivePencilIfNeed(false);
    if (_dustEff) _dustEff->Stop();
    if (isIn) {
        // The release point is counted only with the point it adds, so CorrectCount never
        // exceeds TotalCount (a release outside the surface once made the rate above 1).
        CountIfCorrect(e.position);
        Vec3 hit = e.pointerCurrentRaycast.gameObject ? e.pointerCurrentRaycast.worldPosition
                                                      : Vec3(world().ScreenToWorld(e.position));
        positions.push_back(hit);
    }
    // Runs for a release outside the surface too, so the stroke is still cleared and published.
    OnEnd();
}

void LineDrawer::SetActivePencilIfNeed(bool isActive) {
    // The cursor follows the stage kind: the eraser on eraser stages, the pencil on the others.
    Ref<GameObject>& cursor = _isEraserStage ? _eraser : _drawPencil;
    if (cursor) cursor->SetActive(isActive);
}

void LineDrawer::SetPencilPositionIfNeed(Vec3 position) {
    Ref<GameObject>& cursor = _isEraserStage ? _eraser : _drawPencil;
    if (cursor) cursor->transform().SetPosition(position);
}

Vec3 LineDrawer::GetPosition(const PointerEventData&) const {
    // The input system's primary pointer, not the event's own position.
    return PointerPixel(_canvas.get(), world().pointerPosition());
}

void LineDrawer::LineTo(Vec3 start, Vec3 end) {
    IntRect dirty = painter_.LineTo(texture, start, end, blockWidth, blockHeight, ToRgba8(lineColor));
    // Gathers the whole stroke's painted area, which OnEnd clears in one go.
    paintedSinceClear_ = UnionRect(paintedSinceClear_, dirty);
    UploadTexture(dirty);
}

IntRect LineDrawer::TakeChangedRect() {
    // Hands the gathered area over and empties it, so each change is given out once; a second
    // reader would miss what the first has taken.
    return std::exchange(changedSinceTaken_, IntRect{});
}

void LineDrawer::UploadTexture(IntRect rect) {
    if (rect.Empty()) return;
    // Noted before the device checks, so a reader of the texture in memory learns of the change
    // even when nothing can be uploaded.
    changedSinceTaken_ = UnionRect(changedSinceTaken_, rect);
    gameObject().MarkChanged();
    if (!textureId_) return;
    auto* library = world().GetSystem<TextureLibrary>();
    if (!library || !library->device()) return;
    const Rgba8& first = texture.At(rect.x, rect.y);
    // The rectangle is a window into the full texture, so the step from row to row is the full
    // width at 4 bytes a pixel: 800 bytes for a texture 200 wide, however narrow the rectangle.
    library->device()->UpdateTexture(textureId_, rect, &first.r, texture.width * 4);
}

void LineDrawer::OnEnd() {
    if (_isEraserStage) {
        // Only the painted part differs from bgColor, so only it is cleared and uploaded.
        IntRect r = paintedSinceClear_;
        Rgba8 bg = ToRgba8(bgColor);
        for (int y = r.y; y < r.y + r.height; ++y)
            std::fill(&texture.At(r.x, y), &texture.At(r.x, y) + r.width, bg);
        // Clearing counts as a change too, so it also reaches the reader of TakeChangedRect. With
        // nothing painted the rectangle is empty, and both the loop and the upload do nothing.
        UploadTexture(r);
        paintedSinceClear_ = {};
    } else if (_lineRenderer) {
        _lineRenderer->SetPositionCount(0);
    }
    StartCoroutine(LateEnd());
}

Routine LineDrawer::LateEnd() {
    // The fields are read after this wait, not at the release, so they must keep the stroke's
    // values until then.
    co_await NextFrame();
    DrawResult result;
    result.TotalCount = int(positions.size());
    result.CorrectCount = correctCount;
    result.Distance = distance;
    result.RectWidth = rightTop.x - leftBottom.x;
    result.RectHeight = rightTop.y - leftBottom.y;
    Log("draw result:" + result.ToString());
    DrawResult published = result;  // a new object for the subscribers
    _drawEndSubject.OnNext(published);
}

}  // namespace vindrel
