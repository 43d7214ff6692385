// Platform service: Reachability for the desktop target. It does not test a connection to the
// internet (that would need a request to somebody's server): a desktop counts as online while
// any network interface other than the loopback is up and running with an address, which is
// what turning Wi-Fi off or pulling the cable changes.
//
// The interface list is read at most once a second (getifaddrs), so asking at every fixed step
// costs next to nothing.
#pragma once
#include <chrono>

#include "platform/reachability.h"

namespace vindrel::desktop {

class InterfaceReachability final : public Reachability {
  public:
    NetworkReachability Current() override;
    // One look at the interfaces: true when a non-loopback one is up, running and addressed.
    static bool AnyInterfaceUp();

  private:
    std::chrono::steady_clock::time_point checkedAt_{};
    bool checked_ = false;
    bool online_ = false;
};

}  // namespace vindrel::desktop
