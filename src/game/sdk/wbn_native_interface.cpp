#include "game/sdk/wbn_native_interface.h"

#include "game/sdk/wbn_native_interface_android.h"
#include "game/sdk/wbn_sdk_callback.h"

namespace vindrel {

WBNNativeInterface& WBNNativeInterface::Instance() {
    if (!_instance) _instance = std::make_unique<WBNNativeInterfaceAndroid>();
    return *_instance;
}

void WBNNativeInterface::SetInstance(std::unique_ptr<WBNNativeInterface> instance) {
    _instance = std::move(instance);
}

void WBNNativeInterface::Init(std::function<void()> _initCallback) {
    WBNSDKCallback::SetInitCallback(std::move(_initCallback));
}

void WBNNativeInterface::SetGameFocusListener(std::function<void(bool)> _gameFocusAction) {
    WBNSDKCallback::SetGameFocusCallback(std::move(_gameFocusAction));
}

}  // namespace vindrel
