// The stage pager, as far as the stage flow uses it: it turns the book's page. The page-curl
// book comes with the book feature.
#pragma once
#include "engine/component.h"
#include "engine/log.h"
#include "engine/reactive.h"

namespace vindrel {

class StageFlip : public Component {
  public:
    // Starts the page-turn animation; the book is not part of this build yet, so the next
    // stage simply appears (the paging switch is off by default).
    void FlipRightPage() { Log("StageFlip: FlipRightPage"); }
};

}  // namespace vindrel
