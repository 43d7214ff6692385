/*
 * Sizes an object to the visible area and centres it there. Awake must read the given size before
 * its first Fit overwrites it, because keepAspect takes its proportions from that size. Later fits
 * only write what has drifted by more than a small tolerance.
 */
#include "engine/ui/fit_screen.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/world.h"

namespace vindrel {

void FitScreen::Awake() {
    RectTransform& t = transform();
    design_ = t.size();
    // Sized and placed by Fit, not by the parent's rect.
    const Vec2 centre{0.5f, 0.5f};
    if (!(t.anchorMin() == centre) || !(t.anchorMax() == centre)) {
        t.SetAnchors(centre, centre);
        t.SetSizeDelta(design_);
    }
    if (!(t.pivot() == centre)) t.SetPivot(centre);
    Fit();
}

void FitScreen::Fit() {
    const Rect visible = world().visibleArea();
    Vec2 size = visible.size();
    if (keepAspect && design_.x > 0 && design_.y > 0) {
        // The larger ratio covers both axes: a 1000x1000 design in a 1080x1920 area gets 1.92 and
        // becomes 1920x1920.
        const float cover = std::max(visible.width / design_.x, visible.height / design_.y);
        size = {design_.x * cover, design_.y * cover};
    }
    RectTransform& t = transform();
    const Vec3 scale = t.lossyScale();
    // Near-zero scale would blow up the divisions below, so the rect stays as it is.
    if (!(std::fabs(scale.x) > 1e-6f && std::fabs(scale.y) > 1e-6f)) return;
    // Compared first: setting marks the frame changed, and a still screen must not redraw.
    const Vec2 local{size.x / std::fabs(scale.x), size.y / std::fabs(scale.y)};
    if (std::fabs(t.sizeDelta().x - local.x) > 1e-3f || std::fabs(t.sizeDelta().y - local.y) > 1e-3f)
        t.SetSizeDelta(local);
    const Vec3 at = t.position();
    const Vec2 centre = visible.center();
    if (std::fabs(at.x - centre.x) > 1e-3f || std::fabs(at.y - centre.y) > 1e-3f)
        t.SetPosition({centre.x, centre.y, at.z});
}

}  // namespace vindrel
