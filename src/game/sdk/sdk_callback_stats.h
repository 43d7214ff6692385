// How many reports of each kind came from the SDK's Android side and how many of them ran a
// stored callback on the main thread, by "<role>.<method>" ("interstitial.onClosed"). One
// record per World, for the state dump and tests; thread-safe, so the proxies keep a shared
// handle to it (Share) and count on the reporting thread.
#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

namespace vindrel {

class World;

class SdkCallbackStats {
  public:
    static SdkCallbackStats& Of(World& world);
    static std::shared_ptr<SdkCallbackStats> Share(World& world);

    // On the reporting thread, when the proxy method is called.
    void Received(const std::string& name);
    // On the main thread, when a queued report found its callback and ran it.
    void Ran(const std::string& name);
    std::map<std::string, int> ReceivedCounts();
    std::map<std::string, int> RanCounts();
    // {"received": {...}, "ran": {...}}
    nlohmann::ordered_json ToJson();

  private:
    std::mutex mutex_;
    std::map<std::string, int> received_;
    std::map<std::string, int> ran_;
};

}  // namespace vindrel
