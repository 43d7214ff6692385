// PagedScrollRect: a horizontal scroll view over a row of pages, each one viewport wide. A
// released drag settles on the nearest page, or, after a quick flick, on the next page in the
// flick's direction; onPageChanged reports the page it settles towards. Settling runs on
// unscaled time, like the rest of the scroll view.
#pragma once
#include "engine/ui/scroll_rect.h"

namespace vindrel {

class PagedScrollRect : public ScrollRect {
  public:
    PagedScrollRect();

    int pageCount = 1;
    float flickSpeed = 500;  // content units per second that turn a page whatever the distance
    float settleRate = 14;   // share of the remaining way covered per second, roughly
    EventStream<int> onPageChanged;

    int currentPage() const { return page_; }
    // Moves to `page` (clamped), settling there, or at once when `animate` is false.
    void GoToPage(int page, bool animate = true);

    void OnBeginDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

  protected:
    void LateUpdate() override;

  private:
    float PageAsNormalized(int page) const;
    int page_ = 0;
    bool settling_ = false;
};

}  // namespace vindrel
