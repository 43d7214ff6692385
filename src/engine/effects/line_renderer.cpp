/*
 * Keeps a list of points and stroke settings, and turns them into a polyline when Populate is
 * called. Setters call Touch only when a value really changes. The public fields can change
 * without a setter, so LateUpdate compares them with the Look stored by the last Populate. The
 * points are not part of that comparison, so code that changes positions_ must call Touch itself.
 */
#include "engine/effects/line_renderer.h"

#include <algorithm>

#include "engine/effects/effect_draw.h"
#include "engine/log.h"
#include "engine/render/polyline.h"
#include "engine/ui/ui_painter.h"

namespace vindrel {

// drawn_ is declared after the public fields, so their defaults are already set when CurrentLook
// reads them here. Declaring it earlier would break that.
LineRenderer::LineRenderer() : drawn_(CurrentLook()) {
    SetRaycastTarget(false);
}

// The values must follow the order of Look's members. A new drawing field has to be added in both
// places, or direct writes to it go unnoticed.
LineRenderer::Look LineRenderer::CurrentLook() const {
    return {startColor, endColor, startWidth,        endWidth,      useWorldSpace,
            loop,       curve,    numCornerVertices, numCapVertices};
}

void LineRenderer::SetPositionCount(int count) {
    const size_t n = static_cast<size_t>(std::max(count, 0));
    if (n == positions_.size()) return;
    positions_.resize(n);
    Touch();
}

void LineRenderer::SetPosition(int index, Vec3 worldOrLocal) {
    if (index < 0 || index >= positionCount()) {
        LogError("LineRenderer: SetPosition index " + std::to_string(index) + " out of range (count " +
                 std::to_string(positionCount()) + ")");
        return;
    }
    Vec3& at = positions_[static_cast<size_t>(index)];
    if (at == worldOrLocal) return;
    at = worldOrLocal;
    Touch();
}

Vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        LogError("LineRenderer: GetPosition index " + std::to_string(index) + " out of range (count " +
                 std::to_string(positionCount()) + ")");
        return {};
    }
    return positions_[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(const std::vector<Vec3>& positions) {
    if (positions == positions_) return;
    positions_ = positions;
    Touch();
}

void LineRenderer::SetStartColor(Color c) {
    if (c == startColor) return;
    startColor = c;
    Touch();
}

void LineRenderer::SetEndColor(Color c) {
    if (c == endColor) return;
    endColor = c;
    Touch();
}

void LineRenderer::SetWidth(float start, float end) {
    if (start == startWidth && end == endWidth) return;
    startWidth = start;
    endWidth = end;
    Touch();
}

void LineRenderer::SetUseWorldSpace(bool on) {
    if (on == useWorldSpace) return;
    useWorldSpace = on;
    Touch();
}

void LineRenderer::LateUpdate() {
    if (CurrentLook() != drawn_) Touch();
}

void LineRenderer::Populate(UiPainter& painter) {
    // Stored before the early returns, so an empty or transparent line counts as drawn and
    // LateUpdate does not ask for a redraw every frame.
    drawn_ = CurrentLook();
    if (positions_.empty()) return;
    // Local points go through the object's transform first, so widths stay in world units.
    std::vector<Vec2> points;
    points.reserve(positions_.size());
    for (const Vec3& p : positions_)
        points.push_back(useWorldSpace ? p.xy() : transform().TransformPoint(p).xy());
    if (curve) points = CurveThrough(points, loop);
    PolylineStyle style;
    style.startWidth = startWidth;
    style.endWidth = endWidth;
    style.startColor = ToRgba8(startColor * drawColor());
    style.endColor = ToRgba8(endColor * drawColor());
    style.cornerVertices = std::max(numCornerVertices, 0);
    style.capVertices = std::max(numCapVertices, 0);
    style.loop = loop;
    // One visible end is enough to draw, since the colour runs between the two.
    if (style.startColor.a == 0 && style.endColor.a == 0) return;
    DrawStyle draw;
    draw.material = material().name;
    draw.params = material().values.data();
    draw.paramCount = material().values.size();
    AppendPolyline(painter.builder(), points.data(), points.size(), style,
                   WorldToViewport(painter, transform()), draw);
}

}  // namespace vindrel
