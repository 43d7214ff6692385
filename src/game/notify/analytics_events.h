// The game's analytics vocabulary: every event name and parameter key it sends through
// WBNSDKManager. Level starts and ends go as the SDK's own level reports, not as events.
#pragma once

namespace vindrel::AnalyticsEvents {

constexpr const char* GET_TIPS = "get_tips";      // a stage starts, right after the level start
constexpr const char* CLICK_TIPS = "click_tips";  // the hint button is pressed (+ STAGE_LEVEL)
constexpr const char* STAGE_DRAW = "stage_draw";  // a stroke is judged (+ STAGE_LEVEL)
constexpr const char* NEW_USER_PASS_LEVEL = "new_user_pass_level";
constexpr const char* PASSLEVEL_COUNT_VIDEO = "Passlevel&Count_Video";
constexpr const char* CLICK_ROOM = "click_room";
constexpr const char* NEW_PEN_REWARD = "new_pen_reward";
constexpr const char* CLICK_STORE = "click_store";
constexpr const char* PEN_STORE = "pen_store";
constexpr const char* CLICK_SETTING = "click_setting";

constexpr const char* STAGE_LEVEL = "stage_level";  // the current level as decimal text

// Advertisement positions.
constexpr const char* POS_STAGE_OVER = "stage_over";
constexpr const char* POS_GET_TIPS = "get_tips";
constexpr const char* POS_ROOM_REWARD = "room_reward";
constexpr const char* POS_NEW_PEN_REWARD = "new_pen_reward";
constexpr const char* POS_PEN_STORE = "pen_store";

}  // namespace vindrel::AnalyticsEvents
