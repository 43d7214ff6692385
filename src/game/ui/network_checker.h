// NetworkChecker: shows its warning panel while the device cannot reach the network, at every
// fixed step, and hides it once the network is back. A platform that tells nothing about its
// network (no reachability service) counts as reachable, so the game is never blocked by it.
#pragma once
#include "engine/component.h"
#include "engine/ref.h"

namespace vindrel {

class NetworkChecker : public Component {
  public:
    Ref<GameObject> _worningPanel;

  protected:
    void FixedUpdate() override;

  private:
    bool toldNoService_ = false;
};

}  // namespace vindrel
