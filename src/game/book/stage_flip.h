// StageFlip: turns one page of a BookInfinity on request, with no touch from the player: the
// book's bottom right corner is pulled along a fixed arch over the book in a fixed number of
// steps of scaled time, let go, and the book finishes the turn forward and reports it. One
// turn at a time: requests during a turn are dropped, not queued. The busy state ends only
// with the book's OnFlip.
#pragma once
#include "engine/component.h"
#include "engine/math.h"
#include "game/book/book_infinity.h"

namespace vindrel {

class StageFlip : public Component {
  public:
    float PageFlipTime = 1;           // seconds of the dragged part of the turn
    Ref<BookInfinity> ControledBook;  // when not set: the book on the pager's own object
    int AnimationFramesCount = 40;

    // Starts a right-to-left turn and returns at once; ignored while a turn runs.
    void FlipRightPage();
    void PageFlipped() { isFlipping = false; }
    // The turn: the corner along y = -h (x - xc)^2 / xl^2 from x = xc + xl, dx per step.
    Routine FlipRTL(float xc, float xl, float h, float frameTime, float dx);
    bool flipping() const { return isFlipping; }

  protected:
    // Finds the book and listens to it as soon as the pager is in the scene, so no turn can
    // start before its end is heard.
    void Awake() override;

  private:
    bool isFlipping = false;
};

}  // namespace vindrel
