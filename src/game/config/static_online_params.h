// The publisher's online parameters: named string values with built-in defaults that the
// publisher's online configuration (WBNSDKManager::GetConfigStr) may replace. A replaced value
// is kept under "Zorva_" + its key, so it survives a restart; InitAllGameParams reads the kept
// values back. Game code reads a parameter's current value from its object (DefaultValue).
//
// The parameter objects belong to the current World, so each World starts from the defaults.
// The game runs Init and parseGameOnlineConfig once, at the game scene's start after the SDK
// has started (RunOnceAfterSdkStart); the stage flow reads NewUserPassXLevel and NewUserAdsCount.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routine.h"
#include "game/foundation/singletons.h"

namespace vindrel {

class OnlineParam {
  public:
    OnlineParam(std::string key, std::string defaultValue)
        : Key(std::move(key)), DefaultValue(defaultValue), builtIn_(std::move(defaultValue)) {}
    std::string Key;
    std::string DefaultValue;  // the current value
    void UpdateValueByKey(std::string newValue) { DefaultValue = std::move(newValue); }
    // The current value as a decimal integer; a value that is not one is logged and its
    // built-in default is used instead.
    int IntValue() const;
    const std::string& BuiltInValue() const { return builtIn_; }

  private:
    std::string builtIn_;
};

class StaticOnlineParams final : public ZorvaSceneSingleton<StaticOnlineParams> {
  public:
    static constexpr int IVIntervalTime = 15;
    static constexpr int ShowAllADSCountIVRV = 7;
    static constexpr const char* defaultvalue_gamemodepercent = "6_2_2";
    static constexpr const char* defaultValue_ArmyHp = "";
    static constexpr const char* defaultValue_EnemyHp = "";
    static constexpr const char* defaultValue_ArmyHpCoef = "";
    static constexpr const char* defaultValue_EnemyHpCoef = "";
    static constexpr const char* defaultValue_ArmyAttack = "";
    static constexpr const char* defaultValue_EnemyAttack = "";
    static constexpr const char* defaultValue_ArmyAttackCoef = "";
    static constexpr const char* defaultValue_EnemyAttackCoef = "";
    static constexpr const char* defaultValue_DrawCost = "";

    // The parameter objects, in list order.
    struct Params {
        OnlineParam PlayerInkValueOnlineParams{"InkValue", "60"};
        OnlineParam EnemyInkValueOnlineParams{"EnemyInk", "60"};
        OnlineParam PlayerInkIncreaseValueOnlineParams{"InkIncFactor", "2"};
        OnlineParam IVStageOnlineParams{"IvStage", "3"};
        OnlineParam OneLineDrawTwoArmy{"OneLineDrawTwoArmy", "1"};
        OnlineParam RV_InAdvanceOnlineParams{"RV_InAdvance", "0"};
        OnlineParam NewUserPassXLevelOnlineParams{"NewUserPassXLevel", "8"};
        OnlineParam NewUserAdsCountOnlineParams{"NewUserAdsCount", "15"};
        OnlineParam NewUserRVCountOnlineParams{"NewUserRVCount", "6"};
        OnlineParam DrawAreaOnlineParams{"DrawArea", "0"};
        OnlineParam ArmyHPOnlineParam{"ArmyHp", defaultValue_ArmyHp};
        OnlineParam EnemyHPOnlineParam{"EnemyHp", defaultValue_EnemyHp};
        OnlineParam ArmyHPCoefOnlineParam{"ArmyHpFactor", defaultValue_ArmyHpCoef};
        OnlineParam EnemyHPCoefOnlineParam{"EnemyHPFactor", defaultValue_EnemyHpCoef};
        OnlineParam ArmyAttackOnlineParam{"ArmyAttack", defaultValue_ArmyAttack};
        OnlineParam EnemyAttackOnlineParam{"EnemyAttack", defaultValue_EnemyAttack};
        OnlineParam ArmyAttackCoefOnlineParam{"ArmyAttackFactor", defaultValue_ArmyAttackCoef};
        OnlineParam EnemyAttackCoefOnlineParam{"EnemyAttackFactor", defaultValue_EnemyAttackCoef};
        OnlineParam DrawCostOnlineParam{"ArmyDrawCost", defaultValue_DrawCost};
        OnlineParam Auto_Show_IV_Switch_OnlineParam{" Auto_Show_IV_Switch", "1"};  // the blank is the key's
        OnlineParam Auto_Show_IV_MinTime_OnlineParam{"Auto_Show_IV_MinTime", "30"};
        OnlineParam Auto_Show_IV_Counts_OnlineParam{"Auto_Show_IV_Counts", "1"};
    };
    // The current World's parameter objects (made with their defaults on first use).
    static Params& Parameters();
    static Params& Parameters(World& world);
    // The two the stage flow reads.
    static OnlineParam& NewUserPassXLevelOnlineParams() { return Parameters().NewUserPassXLevelOnlineParams; }
    static OnlineParam& NewUserAdsCountOnlineParams() { return Parameters().NewUserAdsCountOnlineParams; }

    bool hasInit = false;  // parseGameOnlineConfig went through the list
    std::map<std::string, std::string> RemoteConfigDataList;
    std::vector<OnlineParam*> onlineParamsList;  // this World's parameter objects, in order

    void Init() { InitAllGameParams(); }
    void InitAllParams() { InitAllGameParams(); }
    // Every parameter takes its kept value, or keeps its current one when none is kept.
    void InitAllGameParams();
    static void SaveOnlineValueString(std::string_view _key, std::string_view _value);
    static std::string GetOnlineValueString(std::string_view _key, std::string_view _defaultValue);
    // The integer parse of GetOnlineValueString (0, logged, when it is not a number).
    static int GetOnlineValueInt(std::string_view _key, std::string_view _defaultValue);
    // Applies the online value of each parameter that has one (and sends its event).
    void parseGameOnlineConfig();
    static bool isOnlyGetOnceKey(std::string_view _key);
    static bool isNotUploadDirectlyArmyData(std::string_view _key);
    // Keeps a fetch-once value the first time only.
    void SaveOnlyGetOneTimesValue(OnlineParam& _tempParam, std::string_view _value);

    // The game's schedule for Init and the parse: once, as soon as the SDK has been started.
    Routine RunOnceAfterSdkStart();

  protected:
    void Awake() override;
    void Start() override;

  private:
    bool scheduled_ = false;
};

// URL schemes of other apps, for a check of which are installed; nothing reads them, and this
// build ships no rows.
struct URLSchemes {
    URLSchemes(std::string urlName, std::string urlScheme)
        : UrlName(std::move(urlName)), URLScheme(std::move(urlScheme)) {}
    std::string UrlName;
    std::string URLScheme;
};

struct StaticStringsURLScheme {
    static inline const std::vector<std::string> URLSchemeWhiteListBase{};
    static inline const std::string MyURLSchemes = "vindrel";
    static inline const std::vector<URLSchemes> URLSchemesYomble{};
};

}  // namespace vindrel
