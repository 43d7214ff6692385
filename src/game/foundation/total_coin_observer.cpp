/*
 * Claims the singleton slot, loads the saved coins, then writes later changes back.
 */
#include "game/foundation/total_coin_observer.h"

#include "game/foundation/total_coin.h"

namespace vindrel {

void TotalCoinObserver::Awake() {
    if (!ClaimSingleton(Singleton, *this)) return;
    // Loaded before subscribing, so the write handler never sees the value Coin held before
    // loading.
    Coin.SetValue(TotalCoin::Value);
    AddSubscription(Coin.Subscribe([](int coin) { TotalCoin::Value = coin; }));
    world().DontDestroyOnLoad(gameObject());
}

}  // namespace vindrel
