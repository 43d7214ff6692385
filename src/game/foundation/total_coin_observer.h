// TotalCoinObserver: the player's coins as a reactive value, saved under "TotalCoin" on every
// change. Payers and spenders set Coin directly; displays subscribe to it.
#pragma once
#include "engine/reactive.h"
#include "engine/world_slot.h"
#include "game/foundation/singletons.h"

namespace vindrel {

class TotalCoinObserver : public Component {
  public:
    static constexpr WorldSlot<TotalCoinObserver> Singleton{};
    ReactiveValue<int> Coin;
    Observable<int> OnChangedCoin() const { return Coin.AsObservable(); }

  protected:
    void Awake() override;
};

}  // namespace vindrel
