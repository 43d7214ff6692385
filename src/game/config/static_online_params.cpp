/*
 * Replaces the game's online parameters with values from the SDK once it has started, and saves
 * them in the preferences. Awake lists the World's parameters, and Start launches a single
 * coroutine that waits for the SDK and then parses. Parsing goes through that list, so Awake must
 * have run first. Depending on its key, a value is taken once only, taken on each parse without an
 * event, or taken and reported as an event.
 */
#include "game/config/static_online_params.h"

#include <charconv>
#include <optional>

#include <fmt/format.h>

#include "engine/log.h"
#include "engine/world_slot.h"
#include "game/ads/zorva_sdk_manager.h"
#include "game/foundation/pref_keys.h"
#include "game/foundation/wbn_utils.h"
#include "game/sdk/wbn_sdk_manager.h"

namespace vindrel {

namespace {

std::optional<int> ParseDecimal(std::string_view text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so 12a is refused. from_chars also takes no leading blank or
    // plus sign and reports a number too large for an int, while -5 is accepted.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

constexpr WorldValue<StaticOnlineParams::Params, StaticOnlineParams> params{};

}  // namespace

// The text is parsed on each call, so a changed DefaultValue takes effect at once. If it is not a
// number, the built-in text is tried, and 0 is the last resort.
int OnlineParam::IntValue() const {
    if (std::optional<int> v = ParseDecimal(DefaultValue)) return *v;
    LogError(fmt::format("online parameter {}: '{}' is not a whole number; its default {} is used", Key,
                         DefaultValue, builtIn_));
    return ParseDecimal(builtIn_).value_or(0);
}

StaticOnlineParams::Params& StaticOnlineParams::Parameters() {
    return params.get();
}

StaticOnlineParams::Params& StaticOnlineParams::Parameters(World& world) {
    return params.In(world);
}

void StaticOnlineParams::Awake() {
    Params& p = Parameters(world());
    // These point into the World's Params, so writing through the list changes what callers of
    // Parameters read. A parameter left out of the list gets neither a saved nor an online value,
    // and the list order is the order in which events are sent.
    onlineParamsList = {&p.PlayerInkValueOnlineParams,
                        &p.EnemyInkValueOnlineParams,
                        &p.PlayerInkIncreaseValueOnlineParams,
                        &p.IVStageOnlineParams,
                        &p.OneLineDrawTwoArmy,
                        &p.RV_InAdvanceOnlineParams,
                        &p.NewUserPassXLevelOnlineParams,
                        &p.NewUserAdsCountOnlineParams,
                        &p.NewUserRVCountOnlineParams,
                        &p.DrawAreaOnlineParams,
                        &p.ArmyHPOnlineParam,
                        &p.EnemyHPOnlineParam,
                        &p.ArmyHPCoefOnlineParam,
                        &p.EnemyHPCoefOnlineParam,
                        &p.ArmyAttackOnlineParam,
                        &p.EnemyAttackOnlineParam,
                        &p.ArmyAttackCoefOnlineParam,
                        &p.EnemyAttackCoefOnlineParam,
                        &p.DrawCostOnlineParam,
                        &p.Auto_Show_IV_Switch_OnlineParam,
                        &p.Auto_Show_IV_MinTime_OnlineParam,
                        &p.Auto_Show_IV_Counts_OnlineParam};
}

void StaticOnlineParams::Start() {
    // Kept across scene loads, so a second load of the game scene neither reads nor parses again.
    world().DontDestroyOnLoad(gameObject());
    // Keeps a repeated Start from launching a second coroutine, which would parse and report the
    // values again.
    if (scheduled_) return;
    scheduled_ = true;
    StartCoroutine(RunOnceAfterSdkStart());
}

Routine StaticOnlineParams::RunOnceAfterSdkStart() {
    // The SDK starts with the scene's ad manager, which consent may hold back: the online
    // values come from the SDK, and their events must not go out before it runs.
    while (!ZorvaSDKManager::Instance(world())->IsStarted()) co_await NextFrame();
    Init();
    parseGameOnlineConfig();
}

void StaticOnlineParams::InitAllGameParams() {
    // The current DefaultValue is passed as the fallback for a key with nothing saved.
    for (OnlineParam* p : onlineParamsList)
        p->DefaultValue = WBNUtils::GetPrefsStringByKey(p->Key, p->DefaultValue);
}

void StaticOnlineParams::SaveOnlineValueString(std::string_view _key, std::string_view _value) {
    WBNUtils::SavePrefsStringByKeyValue(_key, _value);
}

std::string StaticOnlineParams::GetOnlineValueString(std::string_view _key, std::string_view _defaultValue) {
    return WBNUtils::GetPrefsStringByKey(_key, _defaultValue);
}

int StaticOnlineParams::GetOnlineValueInt(std::string_view _key, std::string_view _defaultValue) {
    const std::string text = GetOnlineValueString(_key, _defaultValue);
    // Unlike OnlineParam::IntValue there is no built-in default to turn to here: a text that does
    // not parse gives 0, even when it is the caller's own default.
    if (std::optional<int> v = ParseDecimal(text)) return *v;
    LogError(fmt::format("online parameter {}: '{}' is not a whole number; 0 is used", _key, text));
    return 0;
}

void StaticOnlineParams::parseGameOnlineConfig() {
    Log("parseGameOnlineConfig begin ----");
    WBNSDKManager* sdk = WBNSDKManager::Instance(world());
    for (OnlineParam* p : onlineParamsList) {
        // An empty text is passed as the default, so a missing value and an empty one are both
        // skipped below and the parameter keeps what it has.
        std::optional<std::string> online = sdk->GetConfigStr(p->Key, std::string());
        if (!online || online->empty()) continue;
        if (isOnlyGetOnceKey(p->Key)) {
            SaveOnlyGetOneTimesValue(*p, *online);
        } else if (isNotUploadDirectlyArmyData(p->Key)) {
            // Saved and used like the values in the last branch, but no event is sent for these
            // keys.
            SaveOnlineValueString(p->Key, *online);
            p->DefaultValue = *online;
        } else {
            SaveOnlineValueString(p->Key, *online);
            p->DefaultValue = *online;
            sdk->LogEvent(fmt::format("{0}_{1}", p->Key, *online));
        }
    }
    // Set after the whole list is done, and also when no parameter had an online value.
    hasInit = true;
}

bool StaticOnlineParams::isOnlyGetOnceKey(std::string_view _key) {
    return _key == "GameMode" || _key == "GameModePercent";
}

bool StaticOnlineParams::isNotUploadDirectlyArmyData(std::string_view _key) {
    // The comparison is exact and case counts: ArmyHpFactor and EnemyHPFactor are spelled
    // differently. A key that misses this list falls into the branch that sends an event.
    for (std::string_view k : {"ArmyHp", "EnemyHp", "ArmyHpFactor", "EnemyHPFactor", "ArmyAttack",
                               "EnemyAttack", "ArmyAttackFactor", "EnemyAttackFactor", "ArmyDrawCost"})
        if (_key == k) return true;
    return false;
}

void StaticOnlineParams::SaveOnlyGetOneTimesValue(OnlineParam& _tempParam, std::string_view _value) {
    const std::string marker = PrefKeys::LocalSavedKey(_tempParam.Key);
    // Once the marker is set, later online values for this key are ignored, so a player keeps the
    // first one received.
    if (WBNUtils::GetPrefsIntByKey(marker, 0) != 0) return;
    _tempParam.DefaultValue = std::string(_value);
    SaveOnlineValueString(_tempParam.Key, _value);
    // Key GameMode with value 2 is reported as GameMode_2.
    WBNSDKManager::Instance(world())->LogEvent(fmt::format("{0}_{1}", _tempParam.Key, _value));
    // Written last, so if the run ends before this point the value is taken again next time and
    // not marked as saved too early.
    WBNUtils::SavePrefsIntByKeyValue(marker, 1);
}

}  // namespace vindrel
