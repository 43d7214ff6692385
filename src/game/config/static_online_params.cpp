#include "game/config/static_online_params.h"

#include "engine/world_slot.h"

namespace vindrel {

struct StaticOnlineParams::Params {
    OnlineParam NewUserPassXLevel{"NewUserPassXLevel", "8"};
    OnlineParam NewUserAdsCount{"NewUserAdsCount", "15"};
};

StaticOnlineParams::Params& StaticOnlineParams::Current() {
    static constexpr WorldValue<Params, StaticOnlineParams> params{};
    return params.get();
}

OnlineParam& StaticOnlineParams::NewUserPassXLevelOnlineParams() {
    return Current().NewUserPassXLevel;
}

OnlineParam& StaticOnlineParams::NewUserAdsCountOnlineParams() {
    return Current().NewUserAdsCount;
}

}  // namespace vindrel
