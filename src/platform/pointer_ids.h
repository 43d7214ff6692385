// PointerIds: how window backends number what presses the screen. The mouse button and the
// first finger down are pointer 0; each further finger gets the lowest free number, so a new
// first finger is 0 again once the others are lifted. When the app loses the focus or the page
// is hidden, every held pointer is cancelled, so nothing stays pressed behind its back.
#pragma once
#include <map>
#include <vector>

#include "platform/events.h"

namespace vindrel {

class PointerIds {
  public:
    // The pointer of a finger the platform names `finger`: numbered at its press; -1 for a
    // finger that is not down (one that went down before the window looked).
    int Finger(long long finger, bool press);
    // Forgets a lifted or cancelled finger.
    void Lift(long long finger) { fingers_.erase(finger); }
    // The mouse's button went down or up; a move while it is down belongs to pointer 0, else
    // it is a hover move (pointer -1).
    void SetMouseDown(bool down) { mouseDown_ = down; }
    bool MouseDown() const { return mouseDown_; }
    int MouseMovePointer() const { return mouseDown_ ? 0 : -1; }
    // Appends a PointerCancel for every held pointer and forgets them all.
    void CancelAll(std::vector<PlatformEvent>& out);

  private:
    std::map<long long, int> fingers_;  // platform finger id -> pointer id
    bool mouseDown_ = false;
};

}  // namespace vindrel
