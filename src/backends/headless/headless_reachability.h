// Platform service: Reachability for the headless target. It looks at no real network: it
// reports what the run was told (--network online|offline, the replay's network events, a
// test), so every run is the same on every machine.
#pragma once
#include "platform/reachability.h"

namespace vindrel {

class HeadlessReachability final : public Reachability {
  public:
    explicit HeadlessReachability(bool online = true) : online_(online) {}
    // Online reads as a local area network, as on a desk.
    NetworkReachability Current() override {
        return online_ ? NetworkReachability::ReachableViaLocalAreaNetwork
                       : NetworkReachability::NotReachable;
    }
    void SetOnline(bool online) { online_ = online; }
    bool online() const { return online_; }

  private:
    bool online_;
};

}  // namespace vindrel
