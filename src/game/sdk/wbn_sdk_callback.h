// WBNSDKCallback: the callbacks the game handed to the publisher SDK, one slot per kind. Each
// new request replaces its slot; a slot is never cleared after use, so a repeated report runs
// the latest callback again. The slots are the current World's (engine/world_slot.h), so each
// World has its own and they go with it. Written and read on the main thread only (the SDK's
// reports reach them through Loom), so no lock is needed.
#pragma once
#include <functional>

#include "engine/world_slot.h"

namespace vindrel {

class WBNSDKCallback {
  public:
    struct InitSlot;
    struct GameFocusSlot;
    struct InterAdSlot;
    struct RewardSlot;
    struct RewardShowFailedSlot;

    static constexpr WorldValue<std::function<void()>, InitSlot> mInitCallback{};
    static constexpr WorldValue<std::function<void(bool)>, GameFocusSlot> mGameFocusCallback{};
    static constexpr WorldValue<std::function<void()>, InterAdSlot> mInterAdCallback{};
    static constexpr WorldValue<std::function<void(bool)>, RewardSlot> mRewardCallback{};
    static constexpr WorldValue<std::function<void()>, RewardShowFailedSlot> mRewardShowFailedCallback{};

    static void SetInitCallback(std::function<void()> _initCallback) {
        mInitCallback = std::move(_initCallback);
    }
    static void SetGameFocusCallback(std::function<void(bool)> _gameFocusAction) {
        mGameFocusCallback = std::move(_gameFocusAction);
    }
};

class WBNSDKCallbackAndroid {};
class WBNSDKCallbackIOS {};

}  // namespace vindrel
