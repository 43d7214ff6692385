#include "engine/services.h"

#include "engine/log.h"
#include "engine/settings.h"
#include "engine/world.h"
#include "platform/memory_pref_store.h"

namespace vindrel {

namespace {

// The store of a World that has none installed: code that runs before the app installs its
// store (or a test that forgot to) still works; nothing it writes outlives the World, which
// the log line says once.
struct FallbackPrefs {
    FallbackPrefs() { LogError("PrefStore: no store installed, saved values are kept in memory only"); }
    MemoryPrefStore store;
};

}  // namespace

Services& CurrentServices() {
    if (World* world = World::CurrentFor("CurrentServices")) return world->services();
    // Nothing to reach: every service absent, and nothing kept from one call to the next.
    thread_local Services none;
    none = Services{};
    return none;
}

PrefStore& Prefs(World& world) {
    if (PrefStore* store = world.services().prefs) return *store;
    return world.context().Get<FallbackPrefs>().store;
}

PrefStore& Prefs() {
    if (World* world = World::CurrentFor("Prefs")) return Prefs(*world);
    // Reads give their defaults and writes are dropped.
    thread_local MemoryPrefStore scratch;
    for (const PrefStore::Entry& e : scratch.List()) scratch.DeleteKey(e.key);
    return scratch;
}

const Settings& CurrentSettings() {
    static const Settings empty;
    World* world = World::CurrentFor("CurrentSettings");
    const Settings* installed = world ? world->services().settings : nullptr;
    return installed ? *installed : empty;
}

}  // namespace vindrel
