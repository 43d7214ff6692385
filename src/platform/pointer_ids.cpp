/*
 * Gives each platform finger a small pointer number that it keeps until it is lifted or everything
 * is cancelled.
 */
#include "platform/pointer_ids.h"

#include <algorithm>

namespace vindrel {

int PointerIds::Finger(long long finger, bool press) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) return it->second;
    if (!press) return -1;
    // Counts up to the first number not in use: with 0 and 2 held, the new finger gets 1.
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; }))
        ++id;
    fingers_[finger] = id;
    return id;
}

void PointerIds::CancelAll(std::vector<PlatformEvent>& out) {
    if (mouseDown_) out.push_back({PlatformEventType::PointerCancel, 0});
    for (const auto& [finger, id] : fingers_) out.push_back({PlatformEventType::PointerCancel, id});
    mouseDown_ = false;
    fingers_.clear();
}

}  // namespace vindrel
