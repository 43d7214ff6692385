// A World of its own with `prefs` as its store, current while this lives: for tests of code
// that reaches the store without a World at hand (saved values, WBNUtils, PrefsUtility).
#pragma once
#include "engine/services.h"
#include "engine/world.h"
#include "platform/clock.h"

namespace vindrel::test {

struct StoreWorld {
    explicit StoreWorld(PrefStore& prefs) { world.services().prefs = &prefs; }

    ManualClock clock;
    World world{clock};
    World::CurrentScope current{world};
};

}  // namespace vindrel::test
