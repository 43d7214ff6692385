// Values that cross the border to the publisher SDK's Android side: the enumerations passed
// as Java ints, the SDK's own event name and key, and the string map used for event values.
#pragma once
#include <string>

#include "game/foundation/ordered_dict.h"

namespace vindrel {

// Kind of interstitial.
enum class IVADType { IV1 = 0, IV2 = 1, MAX = 2 };

enum class TrackingEventType { GuildStart = 0, GuildEnd = 1, FirstOperateGame = 2, Max = 3 };

// Codes of a failed show, as the Android side reports them.
enum class AdShowFailCodeType { AdShowFailReal = 57, AdIsNotReady = 58, AdIsReadyCannotShow = 59 };

enum class WBNConfigKey { IsShowAuthView = 0 };

// A map of event keys to values, enumerated in insertion order.
using StringMap = OrderedDict<std::string, std::string>;

// The member's name ("GuildStart"); the number for a value outside the enumeration.
std::string TrackingEventTypeName(TrackingEventType type);

struct WBNStringEvent {
    static constexpr const char* Event_Sort_WBNInner_ad_button_show = "ad_button_show";
    static constexpr const char* Event_Type_WBNInner_ad_position = "ad_position";
};

class WBNStringConst {};

}  // namespace vindrel
