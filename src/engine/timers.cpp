/*
 * Keeps timers sorted by due time, with a second map from id to sort key so that cancelling needs
 * no search. Both maps must change together. RunDue lists the due ids first and looks each up
 * again before calling it.
 */
#include "engine/timers.h"

#include <vector>

namespace vindrel {

namespace {
constexpr double DUE_EPSILON = 1e-6;
}

TimerId TimerQueue::Schedule(double now, double delaySeconds, Callback callback, bool unscaled,
                             uint64_t ownerKey) {
    TimerId id = next_++;
    Key key{now + delaySeconds, id};
    entries_.emplace(key, Entry{std::move(callback), ownerKey, unscaled});
    keys_.emplace(id, key);
    return id;
}

void TimerQueue::Cancel(TimerId id) {
    auto it = keys_.find(id);
    if (it == keys_.end()) return;
    entries_.erase(it->second);
    keys_.erase(it);
}

void TimerQueue::CancelOwnedBy(uint64_t ownerKey) {
    // Key 0 means no owner, so it must not cancel every unowned timer.
    if (ownerKey == 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.ownerKey == ownerKey) {
            keys_.erase(it->first.second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

bool TimerQueue::HasOwnedBy(uint64_t ownerKey) const {
    for (auto& [key, entry] : entries_)
        if (entry.ownerKey == ownerKey) return true;
    return false;
}

void TimerQueue::RunDue(double scaledNow, double unscaledNow) {
    // Collect first: callbacks may schedule or cancel timers.
    TimerId limit = next_;
    std::vector<TimerId> due;
    // Scaled and unscaled times share one map, so a due timer may follow one that is not due and
    // the scan can't stop early.
    for (auto& [key, entry] : entries_) {
        double now = entry.unscaled ? unscaledNow : scaledNow;
        if (key.second < limit && key.first <= now + DUE_EPSILON) due.push_back(key.second);
    }
    for (TimerId id : due) {
        auto it = keys_.find(id);
        if (it == keys_.end()) continue;  // cancelled by an earlier callback
        // Taken out before the call, so the callback can cancel its own id harmlessly and stays
        // alive until it returns.
        auto node = entries_.extract(it->second);
        keys_.erase(it);
        if (node.mapped().callback) node.mapped().callback();
    }
}

}  // namespace vindrel
