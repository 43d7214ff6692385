/*
 * Sets up the scene's managers and returns the three that callers wire further. Four components go
 * on a new object, while the others are looked up first, through FindOrAdd or the check on Loom,
 * so a world that already holds them gets no second copy.
 */
#include "scenes/game/managers.h"

#include "game/ads/interface_adapter.h"
#include "game/ads/max_manager.h"
#include "game/ads/reward_integrator.h"
#include "game/config/static_online_params.h"
#include "game/meta/room_manager.h"
#include "game/meta/skins.h"
#include "game/notify/firebase_event_sender.h"
#include "game/notify/notification_manager.h"
#include "game/sdk/loom.h"
#include "game/stage/time_scaler.h"
#include "game/ui/sound_manager.h"
#include "game/ui/taptic_active_manager.h"
#include "scenes/kept_managers.h"

namespace vindrel {

ManagerRefs BuildManagers(World& world) {
    // This object is made anew on each call, so call the builder once per scene; a repeat would
    // add a second set of these four components.
    GameObject& managers = world.CreateObject("Managers");
    SkinImageSetter& skins = managers.AddComponent<SkinImageSetter>();
    RoomManager& rooms = managers.AddComponent<RoomManager>();
    managers.AddComponent<TimeScaler>();
    managers.AddComponent<SoundManager>();
    FindOrAdd<TapticActiveManager>(world, "TapticActiveManager");
    FindOrAdd<FirebaseEventSender>(world, "FirebaseEventSender");
    FindOrAdd<NotificationManager>(world, "NotificationManager");
    // The main-thread queue lives with the scene; the next scene's queue takes over what is pending.
    if (!Loom::Initialized(world)) world.CreateObject("Loom").AddComponent<Loom>();
    FindOrAdd<RewardIntegrator>(world, "RewardIntegrator");
    FindOrAdd<InterfaceAdapter>(world, "InterfaceAdapter");
    MaxManager& ads = FindOrAdd<MaxManager>(world, "MaxManager");
    FindOrAdd<StaticOnlineParams>(world, "StaticOnlineParams");  // reads and parses once the SDK runs
    return {skins, rooms, ads};
}

}  // namespace vindrel
