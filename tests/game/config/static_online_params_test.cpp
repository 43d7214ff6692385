// The online parameters over our substitute SDK side, whose configuration values a test sets.
#include "game/config/static_online_params.h"

#include "android_side/thread_executor.h"
#include "android_side/wbn_proxy_java.h"
#include "game/ads/zorva_sdk_manager.h"
#include "game/sdk/sdk_fixture.h"

namespace vindrel {
namespace {

using Strings = std::vector<std::string>;

// Tests call Start first, since `params` stays null until then. The fixture's runner, world and
// prefs come from SdkFixture, and the journal of `side` is where reported events are read back.
struct OnlineParamsTest : test::SdkFixture {
    // The side answering getConfigString from `config`, and the parameters' component.
    void Start(nlohmann::json config) {
        AndroidSideOptions o;
        o.defaults.config = std::move(config);
        o.log = &runner.log();
        o.executor = &executor;
        // The side is registered before the component is created, and a failed registration ends
        // Start here with `params` still null.
        side = RegisterAndroidSide(runtime, prefs, o);
        ASSERT_TRUE(side);
        params = &world.CreateObject("StaticOnlineParams").AddComponent<StaticOnlineParams>();
    }
    // Names of the journal entries of kind Event, in journal order. The name carries the value
    // too: IvStage with the online value 4 appears as "IvStage_4".
    Strings Events() const {
        Strings out;
        for (const JournalEntry& e : side->Journal().Entries())
            if (e.kind == JournalKind::Event) out.push_back(e.name);
        return out;
    }
    // Searches the component's own list, so it sees what a parse or an init wrote there. An
    // unknown key fails the test without stopping it and yields an empty string.
    std::string Value(const char* key) const {
        for (OnlineParam* p : params->onlineParamsList)
            if (p->Key == key) return p->DefaultValue;
        ADD_FAILURE() << "no parameter " << key;
        return {};
    }

    // The side gets this object's address, so it is declared before `side` and destroyed after it.
    ManualExecutor executor;
    std::shared_ptr<WBNProxyJava> side;
    StaticOnlineParams* params = nullptr;
};

TEST_F(OnlineParamsTest, AParseWithoutOnlineValuesChangesNothing) {
    Start(nlohmann::json::object());
    params->Init();
    // Parsing an empty configuration still counts as initialised. The built-in values stay, and
    // neither the store nor the journal gets an entry.
    params->parseGameOnlineConfig();
    EXPECT_TRUE(params->hasInit);
    EXPECT_TRUE(prefs.List().empty());
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(StaticOnlineParams::NewUserPassXLevelOnlineParams().DefaultValue, "8");
    EXPECT_EQ(StaticOnlineParams::NewUserAdsCountOnlineParams().DefaultValue, "15");
    EXPECT_EQ(params->onlineParamsList.size(), 22u);
    EXPECT_TRUE(runner.log().Contains("parseGameOnlineConfig begin ----"));
}

TEST_F(OnlineParamsTest, OnlineValuesAreKeptAndMostAreReported) {
    // The space at the start of " Auto_Show_IV_Switch" belongs to the key: it also appears in the
    // stored key, "Zorva_ Auto_Show_IV_Switch", and in the event name. InkValue is left out to
    // show a parameter with no online value.
    Start({{"IvStage", "4"}, {"ArmyHp", "200"}, {" Auto_Show_IV_Switch", "0"}, {"NewUserAdsCount", ""}});
    params->parseGameOnlineConfig();
    struct Case {
        const char* key;
        std::string value;
        bool kept;
    } cases[] = {
        {"IvStage", "4", true},
        {"ArmyHp", "200", true},  // army data: kept without an event
        {" Auto_Show_IV_Switch", "0", true},
        {"NewUserAdsCount", "15", false},  // an empty online value is no value
        {"InkValue", "60", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Value(c.key), c.value) << c.key;
        // An unkept value must leave no key at all, so the check is for the key's presence and not
        // for an empty text.
        EXPECT_EQ(prefs.HasKey(std::string("Zorva_") + c.key), c.kept) << c.key;
        if (c.kept) {
            EXPECT_EQ(prefs.GetString(std::string("Zorva_") + c.key), c.value) << c.key;
        }
    }
    // The events do not follow the order of the JSON object, which sorts its keys and would put
    // the one with the leading space first.
    EXPECT_EQ(Events(), (Strings{"IvStage_4", " Auto_Show_IV_Switch_0"}));
    // Init was not called here: the parse alone leaves the component initialised.
    EXPECT_TRUE(params->hasInit);
}

TEST_F(OnlineParamsTest, KeptValuesComeBackAtInit) {
    Start(nlohmann::json::object());
    // The value goes into the store before the init that reads it. A parameter with nothing
    // stored, such as the one checked last, keeps its built-in value.
    prefs.SetString("Zorva_NewUserAdsCount", "5");
    params->InitAllGameParams();
    EXPECT_EQ(StaticOnlineParams::NewUserAdsCountOnlineParams().DefaultValue, "5");
    EXPECT_EQ(StaticOnlineParams::NewUserAdsCountOnlineParams().IntValue(), 5);
    EXPECT_EQ(StaticOnlineParams::NewUserPassXLevelOnlineParams().DefaultValue, "8");
}

TEST_F(OnlineParamsTest, AFetchOnceValueIsKeptTheFirstTimeOnly) {
    Start(nlohmann::json::object());
    OnlineParam mode{"GameMode", "1"};
    // The first call takes "3", stores it, sets the marker key ending in _localsaved to 1 and
    // reports one event. The second finds the marker, so "7" changes nothing and is not reported.
    params->SaveOnlyGetOneTimesValue(mode, "3");
    params->SaveOnlyGetOneTimesValue(mode, "7");
    EXPECT_EQ(mode.DefaultValue, "3");
    EXPECT_EQ(prefs.GetString("Zorva_GameMode"), "3");
    EXPECT_EQ(prefs.GetInt("Zorva_GameMode_localsaved"), 1);
    EXPECT_EQ(Events(), (Strings{"GameMode_3"}));

    // A marker kept from an earlier run holds off even the first value of this one.
    OnlineParam percent{"GameModePercent", "6_2_2"};
    prefs.SetInt("Zorva_GameModePercent_localsaved", 1);
    params->SaveOnlyGetOneTimesValue(percent, "1_1_8");
    EXPECT_EQ(percent.DefaultValue, "6_2_2");
    // The marker blocks the store write as well as the change in memory.
    EXPECT_FALSE(prefs.HasKey("Zorva_GameModePercent"));
}

TEST_F(OnlineParamsTest, ANonNumberReadsAsItsBuiltInDefault) {
    Start({{"NewUserPassXLevel", "soon"}});
    params->parseGameOnlineConfig();
    // The parse takes any non-empty text as it is. The number is checked when IntValue reads it,
    // which falls back to the built-in 8 although DefaultValue now holds "soon".
    EXPECT_EQ(StaticOnlineParams::NewUserPassXLevelOnlineParams().DefaultValue, "soon");
    // Emptied so that the message checked below can come only from the IntValue call.
    runner.log().Clear();
    EXPECT_EQ(StaticOnlineParams::NewUserPassXLevelOnlineParams().IntValue(), 8);
    EXPECT_TRUE(runner.log().Contains(
        "online parameter NewUserPassXLevel: 'soon' is not a whole number; its default 8 is used"));
}

TEST_F(OnlineParamsTest, TheGameReadsAndParsesOnceTheSdkHasStarted) {
    Start({{"IvStage", "4"}});
    // Two sources are prepared: DrawArea has a value kept in the store, IvStage one from the
    // configuration. Both must arrive, but not before the SDK is started.
    prefs.SetString("Zorva_DrawArea", "2");
    runner.RunFrames(5);
    EXPECT_FALSE(params->hasInit);  // no SDK yet: nothing read, nothing reported
    EXPECT_EQ(Value("DrawArea"), "0");
    ZorvaSDKManager::Instance(world)->init();
    runner.RunFrames(2);
    EXPECT_TRUE(params->hasInit);
    EXPECT_EQ(Value("DrawArea"), "2");
    EXPECT_EQ(Value("IvStage"), "4");
    // DrawArea came back from the store and so gives no event; the online IvStage does.
    EXPECT_EQ(Events(), (Strings{"IvStage_4"}));
}

}  // namespace
}  // namespace vindrel
