/*
 * Claims the world's slot for the first instance, keeps that object across scene loads, and logs
 * at start which ad manager the scene gave it.
 */
#include "game/ads/interface_adapter.h"

#include "engine/log.h"
#include "engine/type_name.h"
#include "engine/world.h"
#include "game/ads/iad_manager.h"
#include "game/foundation/singletons.h"

namespace vindrel {

IAdManager* InterfaceAdapter::AdManager() const {
    return _iAM.get();
}

void InterfaceAdapter::Awake() {
    if (ClaimSingleton(Singleton, *this)) world().DontDestroyOnLoad(gameObject());
}

void InterfaceAdapter::Start() {
    // An object's default text: its object's name and its type.
    std::string text;
    // Without a manager the text stays empty and the log line ends after "ad: ".
    if (IAdManager* manager = _iAM.get())
        text = manager->gameObject().name() + " (" + ShortTypeName(typeid(*manager)) + ")";
    Log("ad: " + text);
}

}  // namespace vindrel
