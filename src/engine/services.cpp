#include "engine/services.h"

#include "engine/log.h"
#include "engine/settings.h"
#include "platform/memory_pref_store.h"

namespace vindrel {

namespace {
Services& Installed() {
    static Services services;
    return services;
}
}  // namespace

Services& CurrentServices() {
    return Installed();
}

PrefStore& Prefs() {
    if (PrefStore* store = Installed().prefs) return *store;
    // Code that runs before the app installs its store (or a test that forgot to) still works;
    // nothing it writes survives the process, which the log line says once.
    static MemoryPrefStore fallback;
    static const bool logged = [] {
        LogError("PrefStore: no store installed, saved values are kept in memory only");
        return true;
    }();
    (void)logged;
    return fallback;
}

const Settings& CurrentSettings() {
    static const Settings empty;
    const Settings* installed = Installed().settings;
    return installed ? *installed : empty;
}

ScopedServices::ScopedServices(const Services& services) : previous_(Installed()) {
    Installed() = services;
}

ScopedServices::~ScopedServices() {
    Installed() = previous_;
}

}  // namespace vindrel
