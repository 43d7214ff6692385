// Network reachability: whether the device can reach the internet now, and over what kind of
// link. The game asks often (every fixed step), so each backend answers cheaply.
#pragma once

namespace vindrel {

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,  // a phone's mobile data
    ReachableViaLocalAreaNetwork,    // Wi-Fi or a wired network
};

class Reachability {
  public:
    virtual ~Reachability() = default;
    virtual NetworkReachability Current() = 0;
};

}  // namespace vindrel
