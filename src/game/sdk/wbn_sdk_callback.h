// WBNSDKCallback: the callbacks the game handed to the publisher SDK, one slot per kind. Each
// new request replaces its slot; a slot is never cleared after use, so a repeated report runs
// the latest callback again. Written and read on the main thread only (the SDK's reports reach
// them through Loom), so no lock is needed.
#pragma once
#include <functional>

namespace vindrel {

class WBNSDKCallback {
  public:
    static inline std::function<void()> mInitCallback;
    static inline std::function<void(bool)> mGameFocusCallback;
    static inline std::function<void()> mInterAdCallback;
    static inline std::function<void(bool)> mRewardCallback;
    static inline std::function<void()> mRewardShowFailedCallback;

    static void SetInitCallback(std::function<void()> _initCallback) {
        mInitCallback = std::move(_initCallback);
    }
    static void SetGameFocusCallback(std::function<void(bool)> _gameFocusAction) {
        mGameFocusCallback = std::move(_gameFocusAction);
    }
    // Empties every slot (the SDK is torn down, or a test starts afresh).
    static void Clear();
};

class WBNSDKCallbackAndroid {};
class WBNSDKCallbackIOS {};

}  // namespace vindrel
