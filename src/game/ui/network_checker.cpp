/*
 * Polls the network state at each fixed step and drives the panel from the answer.
 */
#include "game/ui/network_checker.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/services.h"
#include "platform/reachability.h"

namespace vindrel {

void NetworkChecker::FixedUpdate() {
    Reachability* reachability = CurrentServices().reachability;
    // The flag keeps this to one log line per component, however many steps run.
    if (!reachability && !toldNoService_) {
        toldNoService_ = true;
        LogWarning("NetworkChecker: this platform tells nothing about its network; taken as reachable");
    }
    // A null service ends the test before Current() is called.
    const bool reachable = !reachability || reachability->Current() != NetworkReachability::NotReachable;
    if (_worningPanel) _worningPanel->SetActive(!reachable);
}

}  // namespace vindrel
