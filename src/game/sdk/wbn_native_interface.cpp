/*
 * Chooses the implementation a World uses and keeps it in that World's context, and supplies base
 * versions of the two callback setters, which only fill WBNSDKCallback's slots.
 */
#include "game/sdk/wbn_native_interface.h"

#include "engine/world.h"
#include "game/sdk/wbn_native_interface_android.h"
#include "game/sdk/wbn_native_interface_default.h"
#include "game/sdk/wbn_sdk_callback.h"

namespace vindrel {

struct WBNNativeInterface::Held {
    std::unique_ptr<WBNNativeInterface> _instance;
};

WBNNativeInterface& WBNNativeInterface::Instance(World& world) {
    auto& instance = world.context().Get<Held>()._instance;
    // The slot is assigned after construction succeeds, so a throwing constructor leaves it null.
    if (!instance) instance = std::make_unique<WBNNativeInterfaceAndroid>(world);
    return *instance;
}

WBNNativeInterface& WBNNativeInterface::Instance() {
    if (World* world = World::CurrentFor("WBNNativeInterface.Instance")) return Instance(*world);
    // One stateless object per thread, so the returned reference stays valid until the thread
    // ends.
    thread_local WBNNativeInterfaceDefault none;
    return none;
}

void WBNNativeInterface::SetInstance(World& world, std::unique_ptr<WBNNativeInterface> instance) {
    world.context().Get<Held>()._instance = std::move(instance);
}

bool WBNNativeInterface::HasInstance(World& world) {
    const Held* held = world.context().Find<Held>();
    // Held can exist with a null pointer, after SetInstance with null or a failed creation, so
    // both are checked.
    return held && held->_instance;
}

void WBNNativeInterface::Init(std::function<void()> _initCallback) {
    WBNSDKCallback::SetInitCallback(std::move(_initCallback));
}

void WBNNativeInterface::SetGameFocusListener(std::function<void(bool)> _gameFocusAction) {
    WBNSDKCallback::SetGameFocusCallback(std::move(_gameFocusAction));
}

}  // namespace vindrel
