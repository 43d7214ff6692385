/*
 * Positions a content object against a viewport from pointer drags, inertia and limit springs.
 * Both bounds are kept in the viewport's local space and must be refreshed with UpdateBounds
 * before CalculateOffset reads them. OnBeginDrag records where pointer and content start, OnDrag
 * places the content from those, and OnEndDrag only drops the flag, leaving LateUpdate to spend
 * the velocity it measured during the drag. The prev fields hold the last seen state, which
 * decides whether onValueChanged fires and feeds that measurement.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"

namespace vindrel {

namespace {

// A critically damped spring towards `target` that arrives in about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x) and stays between 0 and 1 for any positive step, so a long frame cannot
    // make the spring blow up.
    const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // Both sides agree only past the target: going from 0 to 10, an out of 10.2 is pulled back to
    // 10.
    if ((target - current > 0) == (out > target)) {  // overshot: stop at the target
        out = target;
        speed = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}

// Resistance past the limits: the pull goes ever less far, never beyond one viewport.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    // With a viewport of 100, an overpull of 100 moves about 35 and one of 1000 about 85; the sign
    // follows the pull.
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           (overStretching < 0 ? -1.f : 1.f);
}

Rect FromCenter(Vec2 center, Vec2 size) {
    return {center.x - size.x / 2, center.y - size.y / 2, size.x, size.y};
}

}  // namespace

RectTransform& ScrollRect::ViewRect() const {
    if (GameObject* v = viewport.get()) return v->transform();
    return transform();
}

ScrollRect::Bounds ScrollRect::ComputeBounds() const {
    Bounds b;
    const RectTransform& view = ViewRect();
    b.view = view.rect();
    GameObject* c = content.get();
    if (!c) return b;
    const Affine2D toView = view.worldToLocalMatrix();
    // Starting from inverted extremes lets the first corner replace both. Taking all the corners
    // gives an upright box in viewport space even when the content is rotated or scaled.
    Vec2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec2 hi{-lo.x, -lo.y};
    for (const Vec3& corner : c->transform().GetWorldCorners()) {
        const Vec2 p = toView.Apply(corner.xy());
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    ExtendContentBounds(lo, hi);
    Vec2 size = hi - lo;
    Vec2 center = (lo + hi) * 0.5f;
    // A content smaller than the viewport counts as viewport-sized, pinned by its pivot.
    const Vec2 pivot = c->transform().pivot();
    const Vec2 excess = b.view.size() - size;
    if (excess.x > 0) {
        // The padding goes to the side away from the pivot. For height, a content of 100 in a
        // viewport of 300 with pivot y 1 has excess 200, so the centre drops by 100 and the top
        // edge stays put.
        center.x -= excess.x * (pivot.x - 0.5f);
        size.x = b.view.width;
    }
    if (excess.y > 0) {
        center.y -= excess.y * (pivot.y - 0.5f);
        size.y = b.view.height;
    }
    b.content = FromCenter(center, size);
    return b;
}

void ScrollRect::UpdateBounds() {
    const Bounds b = ComputeBounds();
    viewBounds_ = b.view;
    contentBounds_ = b.content;
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    const Vec2 lo = contentBounds_.min() + delta, hi = contentBounds_.max() + delta;
    if (horizontal) {
        // A negative minOffset is a gap at the left edge, a positive maxOffset one at the right.
        // With the view at 0 to 100 and content at 20 to 320, the offset is -20. The small
        // tolerance keeps rounding from counting as out of limits.
        const float minOffset = viewBounds_.x - lo.x;
        const float maxOffset = viewBounds_.max().x - hi.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical) {
        const float minOffset = viewBounds_.y - lo.y;
        const float maxOffset = viewBounds_.max().y - hi.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
    GameObject* c = content.get();
    if (!c) return;
    const Vec2 current = c->transform().anchoredPosition();
    // A disabled axis keeps its present coordinate, so drag, spring and inertia cannot move the
    // content along it.
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if (position == current) return;
    c->transform().SetAnchoredPosition(position);
    UpdateBounds();
}

void ScrollRect::ShiftContent(Vec2 delta) {
    GameObject* c = content.get();
    if (!c) return;
    RectTransform& t = c->transform();
    t.SetAnchoredPosition(t.anchoredPosition() + delta);
    // Moving prevPosition_ along keeps the shift out of LateUpdate's difference: 30 shifted plus 5
    // dragged measures as 5. contentStartPosition_ stays as it was, so during a drag the next
    // OnDrag would undo the shift unless the drag is begun again first.
    prevPosition_ += delta;
    UpdateBounds();
}

void ScrollRect::OnEnable() {
    // Layout has to settle before the bounds are read; storing them as the previous state then
    // keeps enabling from being reported as a scroll by itself.
    if (GameObject* c = content.get()) LayoutRebuilder::ForceRebuildLayoutImmediate(*c);
    UpdateBounds();
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
    if (GameObject* c = content.get()) prevPosition_ = c->transform().anchoredPosition();
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    freshPress_ = false;
    velocity_ = {};
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    // Pressing stops a running glide at once, even if no drag follows.
    velocity_ = {};
    freshPress_ = true;
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (!isActiveAndEnabled() || !content) return;
    UpdateBounds();
    // The first drag of a press starts where the pointer went down, so the move that began it
    // already scrolls; a drag begun again mid-gesture starts where the pointer is.
    const Vec2 anchor = freshPress_ ? data.pressPosition : data.position;
    freshPress_ = false;
    ScreenPointToLocalPointInRectangle(ViewRect(), anchor, pointerStartLocal_);
    contentStartPosition_ = content->transform().anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!dragging_ || !isActiveAndEnabled() || !content) return;
    Vec2 local;
    if (!ScreenPointToLocalPointInRectangle(ViewRect(), data.position, local)) return;
    UpdateBounds();
    // Measured from the drag's start rather than added per event, so rounding does not build up
    // and the content stays under the pointer.
    Vec2 position = contentStartPosition_ + (local - pointerStartLocal_);
    const Vec2 offset = CalculateOffset(position - content->transform().anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        // The position was just brought back to the limit; this lets it out again by the resisted
        // amount. Pulled 40 past the left limit of a viewport 100 wide, offset.x is -40 and the
        // content rests about 18 past it.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.height);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::LateUpdate() {
    GameObject* c = content.get();
    if (!c) return;
    // Rebuilt before the bounds are taken, so limits and the reported position match this frame's
    // content size.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*c);
    UpdateBounds();
    const float dt = time().unscaledDeltaTime;
    const Vec2 offset = CalculateOffset({});
    if (!dragging_ && (!(offset == Vec2{}) || !(velocity_ == Vec2{})) && dt > 0) {
        Vec2 position = c->transform().anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& v = AxisOf(velocity_, axis);
            float& p = AxisOf(position, axis);
            // Chosen per axis: one can spring back while the other still glides. Within limits the
            // spring is not used and inertia alone moves the content.
            if (movementType == MovementType::Elastic && AxisOf(offset, axis) != 0) {
                const float target = p + AxisOf(offset, axis);
                p = SmoothDamp(p, target, v, elasticity, dt);
                if (std::fabs(v) < 1) v = 0;
                // The spring's tail creeps for seconds; snap the last tenth of a pixel so the
                // view comes to rest and frames stop redrawing.
                if (v == 0 && std::fabs(target - p) < 0.1f) p = target;
            } else if (inertia) {
                // Raising the rate to dt makes slowing independent of frame rate: two half-second
                // frames leave the same 0.135 of the speed as one full second. The cutoff below 1
                // ends a decay that would otherwise never reach zero.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                p += v * dt;
            } else {
                v = 0;
            }
        }
        // The new position is not applied yet, so its distance from the current one is passed as
        // the delta the cached bounds still lack.
        if (movementType == MovementType::Clamped)
            position += CalculateOffset(position - c->transform().anchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0) {
        // Must run before prevPosition_ is updated below, or the difference would be zero.
        // Blending smooths uneven pointer moves: at 60 frames per second a sixth of the new speed
        // is taken, from 0.1 seconds up all of it.
        const Vec2 measured = (c->transform().anchoredPosition() - prevPosition_) / dt;
        velocity_ = Lerp(velocity_, measured, std::min(dt * 10, 1.f));
    }
    const Vec2 position = c->transform().anchoredPosition();
    if (!(viewBounds_ == prevViewBounds_) || !(contentBounds_ == prevContentBounds_) ||
        !(position == prevPosition_)) {
        prevViewBounds_ = viewBounds_;
        prevContentBounds_ = contentBounds_;
        prevPosition_ = position;
        onValueChanged.OnNext(normalizedPosition());
    }
}

Vec2 ScrollRect::normalizedPosition() const {
    // Bounds are computed afresh instead of read from the cache, so a transform moved since the
    // last update is seen.
    const Bounds b = ComputeBounds();
    auto axis = [&](int a) {
        const float viewMin = AxisOf(b.view.min(), a), contentMin = AxisOf(b.content.min(), a);
        const float hidden = AxisOf(b.content.size(), a) - AxisOf(b.view.size(), a);
        if (hidden <= 0) return viewMin > contentMin ? 1.f : 0.f;
        // With the view starting at 0 and 100 wide, content 300 wide starting at -50 gives 50 /
        // 200 = 0.25. The check above keeps a zero hidden size out of the division.
        return (viewMin - contentMin) / hidden;
    };
    return {axis(0), axis(1)};
}

void ScrollRect::SetNormalizedPosition(Vec2 value) {
    SetNormalizedAxis(0, value.x);
    SetNormalizedAxis(1, value.y);
}

void ScrollRect::SetNormalizedAxis(int axis, float value) {
    GameObject* c = content.get();
    if (!c) return;
    LayoutRebuilder::ForceRebuildLayoutImmediate(*c);
    UpdateBounds();
    const float hidden = AxisOf(contentBounds_.size(), axis) - AxisOf(viewBounds_.size(), axis);
    // Inverts normalizedPosition: value 0.25 with 200 hidden and the view at 0 wants the content
    // to start at -50. The horizontal and vertical switches are not consulted here, so a disabled
    // axis can still be set from code.
    const float wantMin = AxisOf(viewBounds_.min(), axis) - value * hidden;
    const float shift = wantMin - AxisOf(contentBounds_.min(), axis);
    // A shift this small is skipped, which also leaves that axis' velocity running; a real move
    // clears it so inertia does not carry the content off the requested place.
    if (std::fabs(shift) > 0.01f) {
        Vec2 p = c->transform().anchoredPosition();
        AxisOf(p, axis) += shift;
        c->transform().SetAnchoredPosition(p);
        AxisOf(velocity_, axis) = 0;
        UpdateBounds();
    }
}

}  // namespace vindrel
