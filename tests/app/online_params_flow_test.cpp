// The online parameters in the running game: read and parsed once the SDK runs, and the stage
// flow's once-per-installation event following the parsed threshold.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "android_side/wbn_proxy_java.h"
#include "app/headless_game.h"
#include "game/config/static_online_params.h"
#include "game/stage/automation.h"
#include "game/stage/stage_manager.h"
#include "platform/memory_pref_store.h"
#include "support/paths.h"

namespace vindrel {
namespace {

using Strings = std::vector<std::string>;

// prefs belongs to the fixture and not to the game, so dropping the game and calling Start again
// is a restart of the same installation.
struct OnlineParamsFlowTest : ::testing::Test {
    MemoryPrefStore prefs;
    std::unique_ptr<HeadlessGame> game;

    void Start(const std::string& sideSettings) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string path = ::testing::TempDir() + "online_params_" + info->name() + ".json";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the game reads it.
        std::ofstream(path, std::ios::binary) << sideSettings;
        // The new game is built before the assignment destroys an old one, so the tests reset game
        // before a second Start.
        game = std::make_unique<HeadlessGame>(prefs, test::ASSETS,
                                              SdkSetupOptions{.ads = "instant", .settingsPath = path});
        game->LoadScene("GameScene");
        // hasInit is checked right after Start, so the values have to be parsed by the end of this
        // 0.1 s.
        game->RunSeconds(0.1);
    }
    Strings Events() {
        Strings out;
        for (const JournalEntry& e : game->host().sdk()->Side()->Journal().Entries())
            if (e.kind == JournalKind::Event) out.push_back(e.name);
        return out;
    }
    bool Sent(const std::string& name) {
        Strings events = Events();
        return std::count(events.begin(), events.end(), name) > 0;
    }
    void SolveDay() {
        const std::vector<Vec2> points = CurrentAnswerLine(game->world());
        game->Stroke(points);
        game->Frame();
    }
};

// Without an online value the threshold is 8, which day 1 does not reach; with "1", solving day 1
// reaches it and both events are sent.
TEST_F(OnlineParamsFlowTest, TheNewUserLevelFollowsTheOnlineValue) {
    struct Case {
        const char* settings;
        std::string threshold;
        bool sentOnDayOne;
    } cases[] = {
        {R"({})", "8", false},
        {R"({"config": {"NewUserPassXLevel": "1"}})", "1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        for (const PrefStore::Entry& e : prefs.List()) prefs.DeleteKey(e.key);  // a fresh installation
        Start(c.settings);
        auto* params = game->world().FindObjectOfType<StaticOnlineParams>();
        ASSERT_TRUE(params);
        EXPECT_TRUE(params->hasInit);
        EXPECT_EQ(StaticOnlineParams::Parameters(game->world()).NewUserPassXLevelOnlineParams.DefaultValue,
                  c.threshold);
        SolveDay();
        EXPECT_EQ(Sent("new_user_pass_level"), c.sentOnDayOne);
        EXPECT_EQ(Sent("NewUserPassXLevel_1"), c.sentOnDayOne);
        // Destroyed here so that no game is alive while the next case deletes the keys.
        game.reset();
    }
}

TEST_F(OnlineParamsFlowTest, AKeptValueHoldsAfterARestartWithoutOnlineValues) {
    Start(R"({"config": {"NewUserAdsCount": "0"}})");
    game.reset();
    // The path depends on the test's name, so the empty object replaces the settings of the first
    // run and the 0 can come from prefs alone.
    Start(R"({})");
    EXPECT_EQ(StaticOnlineParams::Parameters(game->world()).NewUserAdsCountOnlineParams.DefaultValue, "0");
    SolveDay();  // no advertisement seen yet, and 0 of 0 reaches the kept threshold
    EXPECT_TRUE(Sent("Passlevel&Count_Video"));
    EXPECT_FALSE(Sent("NewUserAdsCount_0"));  // reported by the run that fetched it
}

}  // namespace
}  // namespace vindrel
