// The network warning: a panel over everything, shown while the device has no network
// ("WorningPanel"), with the checker that watches for it. It lives on a canvas of its own that
// is kept across scene loads, so it is built once and serves every scene after.
#pragma once

namespace vindrel {

class NetworkChecker;
class World;

NetworkChecker& BuildNetworkWarning(World& world);

}  // namespace vindrel
