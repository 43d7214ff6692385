#include "game/sdk/sdk_callback_stats.h"

#include <mutex>

namespace vindrel {

namespace {
struct Counts {
    std::mutex mutex;
    std::map<std::string, int> received;
    std::map<std::string, int> ran;
};
Counts& Shared() {
    static Counts counts;
    return counts;
}
}  // namespace

void SdkCallbackStats::Received(const std::string& name) {
    std::lock_guard lock(Shared().mutex);
    ++Shared().received[name];
}

void SdkCallbackStats::Ran(const std::string& name) {
    std::lock_guard lock(Shared().mutex);
    ++Shared().ran[name];
}

std::map<std::string, int> SdkCallbackStats::ReceivedCounts() {
    std::lock_guard lock(Shared().mutex);
    return Shared().received;
}

std::map<std::string, int> SdkCallbackStats::RanCounts() {
    std::lock_guard lock(Shared().mutex);
    return Shared().ran;
}

nlohmann::ordered_json SdkCallbackStats::ToJson() {
    std::lock_guard lock(Shared().mutex);
    nlohmann::ordered_json out;
    out["received"] = Shared().received;
    out["ran"] = Shared().ran;
    return out;
}

void SdkCallbackStats::Clear() {
    std::lock_guard lock(Shared().mutex);
    Shared().received.clear();
    Shared().ran.clear();
}

}  // namespace vindrel
