// The stage list's choice and the stage pager, as far as the stage flow uses them: the list
// publishes the 0-based index of a chosen day; the pager turns the book's page. The list
// screen and the page-curl book come with the book feature.
#pragma once
#include "engine/component.h"
#include "engine/log.h"
#include "engine/reactive.h"

namespace vindrel {

class StageListManager : public Component {
  public:
    const EventStream<int>& OnClickOne() const { return onClickOne_; }
    // The player chose the day at `index` (0-based).
    void Choose(int index) const { onClickOne_.OnNext(index); }

  private:
    EventStream<int> onClickOne_;
};

class StageFlip : public Component {
  public:
    // Starts the page-turn animation; the book is not part of this build yet, so the next
    // stage simply appears (the paging switch is off by default).
    void FlipRightPage() { Log("StageFlip: FlipRightPage"); }
};

}  // namespace vindrel
