// The managers of the game scene. Those that only serve this scene share the object "Managers";
// the singletons (the haptics, the event sender, the ad managers) come from FindOrAdd, one
// object each, so those that keep their object across scene loads keep nothing else.
#pragma once

namespace vindrel {

class MaxManager;
class RoomManager;
class SkinImageSetter;
class World;

struct ManagerRefs {
    SkinImageSetter& skins;
    RoomManager& rooms;
    MaxManager& ads;  // its first activation starts the publisher SDK
};

ManagerRefs BuildManagers(World& world);

}  // namespace vindrel
