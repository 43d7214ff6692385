// PrefKeys: every key the game saves that is not a saved-value class of its own, with its
// default, so the whole saved state can be read in one place. Prefixed keys are given
// without "Zorva_" (WBNUtils adds it). The saved-value classes (TotalCoin, ClearedStageLevel,
// PendingStageReward, PaidHintLevel, RoomLevel, CountFromNotification, SoundActive, VibrationActive,
// InstagramFollowButtonTapped) hold their own KEY and defaultValue.
//
// Keys chosen in the scene (the pen-skin catalogue's two keys, an online parameter's key)
// are not listed; KnownPrefType recognises the fixed ones and the patterns only.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/pref_store.h"

namespace vindrel {

struct PrefKeys {
    // Not prefixed.
    static constexpr const char* ALREADY_RATED = "ALREADY_RATED";  // int, 1 once the rating panel ran
    static constexpr int ALREADY_RATED_DEFAULT = -1;
    static constexpr const char* GDPR_OK = "GDPR_OK";  // int 0 once consent was given; only presence counts
    static constexpr const char* SKIN_CHARACTER = "SKIN_CHARACTER";  // int, skin chosen in the collection
    static constexpr const char* UNLOCKED_FOOT = "_UNLOCKED";  // SKIN_CHARACTER + this: ids joined with ","
    static constexpr const char* SKIN_CHARACTER_UNLOCKED_DEFAULT = "0";

    // Prefixed (reached through WBNUtils).
    static constexpr const char* PEN_ID_FORMAT = "PenID_{0}";  // int 1 once pen n was got
    static constexpr int PEN_ID_FIRST = 1;
    static constexpr int PEN_ID_LAST = 26;
    static constexpr const char* HAS_SHOW_THE_BTN_KEY = "hasShowTheBtnKey";
    static constexpr const char* YOMBLE_VIDEO_SHOW_COUNT = "Yomble_VideoShowCount";
    static constexpr const char* YOMBLE_INTERSITIAL_SHOW_COUNT = "Yomble_IntersitialShowCount";
    static constexpr const char* PASS_LV_AD_COUNT_LOG = "PassLv&AdCount_Log";
    static constexpr const char* HAS_LOGIN_TENJIN = "hasLoginTenjin";  // written as 10, never read
    static constexpr int HAS_LOGIN_TENJIN_VALUE = 10;
    static constexpr const char* HAS_TENJIN_UPLOAD_PASS_LEVEL_X = "HasTenjinUploadPassLevelX";
    static constexpr const char* LOCAL_SAVED_FORMAT =
        "{0}_localsaved";  // int 1 once a fetch-once value was kept

    // "PenID_" + the decimal id.
    static std::string PenIdKey(int penId);
    // "SKIN_CHARACTER_UNLOCKED" for the collection's unlocked list.
    static std::string UnlockedListKey(std::string_view junleKey = SKIN_CHARACTER);
    // The fetch-once marker of an online parameter.
    static std::string LocalSavedKey(std::string_view parameterKey);
};

// The type the game stores under a full (already prefixed) key, when the key is one of the
// fixed keys or patterns; nothing for keys chosen in the scene or by online parameters.
std::optional<PrefType> KnownPrefType(std::string_view storedKey);

}  // namespace vindrel
