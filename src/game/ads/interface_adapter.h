// InterfaceAdapter: holds the scene's mediation ad manager for the code that asks it for
// rewarded videos. Keeps its first instance in Singleton and survives scene loads; a later
// duplicate removes its own object.
#pragma once
#include "engine/component.h"
#include "engine/world_slot.h"

namespace vindrel {

class IAdManager;

class InterfaceAdapter final : public Component {
  public:
    static constexpr WorldSlot<InterfaceAdapter> Singleton{};

    Ref<Component> _adManager;  // set in the scene; not read
    Ref<IAdManager> _iAM;       // the mediation ad manager

    IAdManager* AdManager() const;

  protected:
    void Awake() override;
    void Start() override;
};

}  // namespace vindrel
