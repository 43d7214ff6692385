/*
 * Creates the wallet observer first, then the configuration store, skipping whichever the world
 * already has in service.
 */
#include "scenes/kept_managers.h"

#include "game/config/remote_config_data_store.h"
#include "game/foundation/total_coin_observer.h"

namespace vindrel {

void EnsureKeptManagers(World& world) {
    FindOrAdd<TotalCoinObserver>(world, "TotalCoinObserver");
    FindOrAdd<RemoteConfigDataStore>(world, "RemoteConfigDataStore");
}

}  // namespace vindrel
