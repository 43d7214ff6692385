/*
 * Gives tracking event types a readable text, which WBNSDKNative uses in its log line.
 */
#include "game/sdk/wbn_sdk_types.h"

namespace vindrel {

std::string TrackingEventTypeName(TrackingEventType type) {
    switch (type) {
        case TrackingEventType::GuildStart:
            return "GuildStart";
        case TrackingEventType::GuildEnd:
            return "GuildEnd";
        case TrackingEventType::FirstOperateGame:
            return "FirstOperateGame";
        case TrackingEventType::Max:
            return "Max";
    }
    // Reached only by values cast from outside the enumeration: 7 gives "7".
    return std::to_string(static_cast<int>(type));
}

}  // namespace vindrel
