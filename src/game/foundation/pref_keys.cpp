/*
 * Builds the key texts that have a varying part, and works the other way to tell from a stored key
 * which type the game keeps under it. KnownPrefType tries the unprefixed keys first, then strips
 * the WBNUtils prefix and tries the fixed names and the patterns on the rest. A new saved key must
 * be added to it by hand, or it gives no type.
 */
#include "game/foundation/pref_keys.h"

#include <fmt/format.h>

#include "game/foundation/cleared_stage_level.h"
#include "game/foundation/count_from_notification.h"
#include "game/foundation/instagram_follow_button_tapped.h"
#include "game/foundation/paid_hint_level.h"
#include "game/foundation/pending_stage_reward.h"
#include "game/foundation/room_level.h"
#include "game/foundation/sound_active.h"
#include "game/foundation/total_coin.h"
#include "game/foundation/vibration_active.h"
#include "game/foundation/wbn_utils.h"

namespace vindrel {

std::string PrefKeys::PenIdKey(int penId) {
    return fmt::format(PEN_ID_FORMAT, penId);
}

std::string PrefKeys::UnlockedListKey(std::string_view junleKey) {
    return std::string(junleKey) + UNLOCKED_FOOT;
}

std::string PrefKeys::LocalSavedKey(std::string_view parameterKey) {
    return fmt::format(LOCAL_SAVED_FORMAT, parameterKey);
}

namespace {
bool AllDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}
// The size test must come first: for a text shorter than the tail the unsigned subtraction would
// wrap and substr would throw.
bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}
}  // namespace

std::optional<PrefType> KnownPrefType(std::string_view key) {
    for (const char* intKey : {TotalCoin::KEY, ClearedStageLevel::KEY, PendingStageReward::KEY,
                               PaidHintLevel::KEY, RoomLevel::KEY, CountFromNotification::KEY,
                               SoundActive::KEY, VibrationActive::KEY, InstagramFollowButtonTapped::KEY,
                               PrefKeys::ALREADY_RATED, PrefKeys::GDPR_OK, PrefKeys::SKIN_CHARACTER}) {
        if (key == intKey) return PrefType::Int;
    }
    if (key == PrefKeys::UnlockedListKey()) return PrefType::String;
    const std::string_view prefix = WBNUtils::PREFIX;
    // substr cuts its length to fit, so a key shorter than the prefix just compares unequal.
    if (key.substr(0, prefix.size()) != prefix) return std::nullopt;
    const std::string_view rest = key.substr(prefix.size());
    for (const char* intKey : {PrefKeys::HAS_SHOW_THE_BTN_KEY, PrefKeys::YOMBLE_VIDEO_SHOW_COUNT,
                               PrefKeys::YOMBLE_INTERSITIAL_SHOW_COUNT, PrefKeys::PASS_LV_AD_COUNT_LOG,
                               PrefKeys::HAS_LOGIN_TENJIN, PrefKeys::HAS_TENJIN_UPLOAD_PASS_LEVEL_X}) {
        if (rest == intKey) return PrefType::Int;
    }
    // The second substr runs only once six characters have matched, so it cannot start past the
    // end. "Zorva_PenID_12" leaves "12", which passes; a bare "PenID_" does not, and the id's
    // range is not checked.
    if (rest.substr(0, 6) == "PenID_" && AllDigits(rest.substr(6))) return PrefType::Int;
    // This tail and "PenID_" above repeat the text of LOCAL_SAVED_FORMAT and PEN_ID_FORMAT, so
    // they must change together.
    if (EndsWith(rest, "_localsaved")) return PrefType::Int;
    return std::nullopt;
}

}  // namespace vindrel
