// How many reports of each kind came from the SDK's Android side and how many of them ran a
// stored callback on the main thread, by "<role>.<method>" ("interstitial.onClosed"). For the
// state dump and tests; thread-safe.
#pragma once
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace vindrel {

class SdkCallbackStats {
  public:
    // On the reporting thread, when the proxy method is called.
    static void Received(const std::string& name);
    // On the main thread, when a queued report found its callback and ran it.
    static void Ran(const std::string& name);
    static std::map<std::string, int> ReceivedCounts();
    static std::map<std::string, int> RanCounts();
    // {"received": {...}, "ran": {...}}
    static nlohmann::ordered_json ToJson();
    static void Clear();
};

}  // namespace vindrel
