/*
 * Turns the end of a drag into a choice of page, then eases the content there frame by frame.
 * OnEndDrag hands the page to GoToPage, which sets settling_; LateUpdate lets the base scroll run
 * first, then covers a share of the remaining way. A new drag clears settling_, so pointer and
 * easing never compete.
 */
#include "engine/ui/paged_scroll_rect.h"

#include <algorithm>
#include <cmath>

namespace vindrel {

PagedScrollRect::PagedScrollRect() {
    vertical = false;
    movementType = MovementType::Elastic;
    inertia = true;  // measures the drag's speed; the glide itself is replaced by settling
}

float PagedScrollRect::PageAsNormalized(int page) const {
    return pageCount > 1 ? float(page) / float(pageCount - 1) : 0.f;
}

void PagedScrollRect::GoToPage(int page, bool animate) {
    page = std::clamp(page, 0, std::max(pageCount - 1, 0));
    const bool changed = page != page_;
    page_ = page;
    StopMovement();
    settling_ = animate;
    if (!animate) SetHorizontalNormalizedPosition(PageAsNormalized(page_));
    // Subscribers hear of the page before an animated move has arrived; going to the current page
    // again restarts settling silently.
    if (changed) onPageChanged.OnNext(page_);
}

void PagedScrollRect::OnBeginDrag(PointerEventData& data) {
    settling_ = false;
    ScrollRect::OnBeginDrag(data);
}

void PagedScrollRect::OnEndDrag(PointerEventData& data) {
    ScrollRect::OnEndDrag(data);
    const float at = horizontalNormalizedPosition() * float(std::max(pageCount - 1, 0));
    const float speed = velocity().x;  // content moving left shows the next page
    // With 3 pages, a normalized 0.6 gives 1.2: a slow release or a rightward flick picks page 1,
    // a leftward flick page 2.
    int target = int(std::lround(at));
    if (speed < -flickSpeed) target = int(std::floor(at)) + 1;
    if (speed > flickSpeed) target = int(std::ceil(at)) - 1;
    GoToPage(target);
}

void PagedScrollRect::LateUpdate() {
    ScrollRect::LateUpdate();
    if (!settling_ || isDragging()) return;
    StopMovement();
    const float current = horizontalNormalizedPosition();
    const float target = PageAsNormalized(page_);
    const float dt = time().unscaledDeltaTime;
    const float step = std::min(1.f, settleRate * dt);
    const float hidden = viewBounds().width * float(std::max(pageCount - 1, 1));
    // Within half a pixel it is there: snap, so the view comes to rest and stops redrawing.
    if (std::fabs(target - current) * hidden < 0.5f || step >= 1.f) {
        SetHorizontalNormalizedPosition(target);
        settling_ = false;
        return;
    }
    SetHorizontalNormalizedPosition(current + (target - current) * step);
}

}  // namespace vindrel
