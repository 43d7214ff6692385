/*
 * Empties the current World's five callback slots, leaving each empty until it is set again.
 */
#include "game/sdk/wbn_sdk_callback.h"

namespace vindrel {

void WBNSDKCallback::Clear() {
    mInitCallback = nullptr;
    mGameFocusCallback = nullptr;
    mInterAdCallback = nullptr;
    mRewardCallback = nullptr;
    mRewardShowFailedCallback = nullptr;
}

}  // namespace vindrel
