// Analytics: turns the game's string maps into the Java maps the SDK's event calls take.
#pragma once
#include "game/sdk/wbn_sdk_types.h"
#include "platform/java_bridge.h"

namespace vindrel {

class Analytics {
  public:
    // A new "java.util.HashMap" on the installed Java runtime, filled with "put" in the map's
    // order. Throws JavaException when there is no runtime or a call fails.
    static JavaObject ToJavaHashMap(const StringMap& dic);
};

}  // namespace vindrel
