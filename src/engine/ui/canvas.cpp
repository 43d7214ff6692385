/*
 * Holds a root canvas centred on the origin at the world's layout size, and maps screen points
 * into a rect's local space. KeepRect runs on Awake and again in LateUpdate, so it follows a
 * changed layout size and undoes other writes to the rect.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/world.h"

namespace vindrel {

float Canvas::scaleFactor() const {
    return world().canvasScaleFactor();
}

void Canvas::KeepRect() {
    if (gameObject().parent()) return;
    RectTransform& t = transform();
    // Compared first: setting marks the frame changed, and an unchanged canvas must not redraw.
    const Vec2 centre{0.5f, 0.5f};
    if (!(t.anchorMin() == centre) || !(t.anchorMax() == centre)) t.SetAnchors(centre, centre);
    if (!(t.pivot() == centre)) t.SetPivot(centre);
    if (!(t.anchoredPosition() == Vec2{})) t.SetAnchoredPosition({});
    const Vec2 size = world().layoutSize();
    if (!(t.sizeDelta() == size)) t.SetSizeDelta(size);
    if (t.localRotation() != 0) t.SetLocalRotation(0);
    if (!(t.localScale() == Vec3::One())) t.SetLocalScale(Vec3::One());
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen, Vec2& local) {
    local = {};
    const World& world = rect.gameObject().world();
    if (!(world.canvasScaleFactor() > 0)) return false;
    const Affine2D m = rect.localToWorldMatrix();
    // A zero determinant means the matrix has no inverse; a scale of 0 on one axis is enough.
    if (std::fabs(m.a * m.d - m.b * m.c) < 1e-12f) return false;
    local = m.Inverse().Apply(world.ScreenToWorld(screen));
    return true;
}

}  // namespace vindrel
