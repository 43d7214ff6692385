// DontDestroyScript: keeps its scene object (its whole root, as the engine keeps roots) alive
// across scene loads, from its first activation on.
#pragma once
#include "engine/component.h"

namespace vindrel {

class DontDestroyScript : public Component {
  protected:
    void Start() override;
};

}  // namespace vindrel
