/*
 * Counts SDK reports in two maps guarded by one mutex, so the reporting thread and the main thread
 * can both add to a World's record. Readers get copies, never references into the maps.
 */
#include "game/sdk/sdk_callback_stats.h"

#include "engine/world.h"

namespace vindrel {

SdkCallbackStats& SdkCallbackStats::Of(World& world) {
    return world.context().Get<SdkCallbackStats>();
}

std::shared_ptr<SdkCallbackStats> SdkCallbackStats::Share(World& world) {
    return world.context().Share<SdkCallbackStats>();
}

void SdkCallbackStats::Received(const std::string& name) {
    std::lock_guard lock(mutex_);
    ++received_[name];
}

void SdkCallbackStats::Ran(const std::string& name) {
    std::lock_guard lock(mutex_);
    ++ran_[name];
}

std::map<std::string, int> SdkCallbackStats::ReceivedCounts() {
    std::lock_guard lock(mutex_);
    return received_;
}

std::map<std::string, int> SdkCallbackStats::RanCounts() {
    std::lock_guard lock(mutex_);
    return ran_;
}

// Copies both maps under a single lock, so the two sets of counts belong to the same moment.
// Calling ReceivedCounts() here would lock the non-recursive mutex twice.
nlohmann::ordered_json SdkCallbackStats::ToJson() {
    std::lock_guard lock(mutex_);
    nlohmann::ordered_json out;
    out["received"] = received_;
    out["ran"] = ran_;
    return out;
}

}  // namespace vindrel
