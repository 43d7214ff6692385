// Reachability for the desktop target; see interface_reachability.h.
#include "backends/desktop/interface_reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace vindrel::desktop {

namespace {
// Answers whether the machine is online from a cached scan of its network interfaces. Current
// rescans once the stored answer is at least this old and otherwise repeats it.
constexpr std::chrono::seconds RECHECK{1};
}  // namespace

bool InterfaceReachability::AnyInterfaceUp() {
    ifaddrs* list = nullptr;
    // A failed listing counts as offline, and Current keeps that answer until its next scan.
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
        if (!i->ifa_addr) continue;
        const int family = i->ifa_addr->sa_family;
        const bool addressed = family == AF_INET || family == AF_INET6;
        const unsigned flags = i->ifa_flags;
        up = addressed && (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return up;
}

NetworkReachability InterfaceReachability::Current() {
    const auto now = std::chrono::steady_clock::now();
    // checked_ forces the first scan, because a default checkedAt_ is just the clock's epoch and
    // could lie less than a second back.
    if (!checked_ || now - checkedAt_ >= RECHECK) {
        online_ = AnyInterfaceUp();
        checkedAt_ = now;
        checked_ = true;
    }
    return online_ ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

}  // namespace vindrel::desktop
