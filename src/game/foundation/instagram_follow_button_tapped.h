// InstagramFollowButtonTapped: whether the follow-link reward has been paid, saved as the int 1 or 0 under
// "InstagramFollowButtonTapped".
#pragma once
#include "game/foundation/saved_value.h"

namespace vindrel {

class InstagramFollowButtonTapped : public SavedBoolConversions {
  public:
    static constexpr const char* KEY = "InstagramFollowButtonTapped";
    static constexpr bool defaultValue = false;
    static constexpr SavedBool<InstagramFollowButtonTapped> Value{};
};

}  // namespace vindrel
