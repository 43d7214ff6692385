// The shipped remote values: the file read at start, what a fetch of it answers, and the
// game's configuration store taking them through the app host.
#include "app/remote_config_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/app_host.h"
#include "app/options.h"
#include "engine/log.h"
#include "game/config/remote_config_data_store.h"
#include "platform/memory_pref_store.h"
#include "support/paths.h"

namespace vindrel {
namespace {

// Writes small JSON files into a test folder, opens them as remote config and checks what a fetch
// answers, then starts the whole app host to see such values arrive in the game's store. A source
// reads its file when constructed, so a test must write the file first; the fetch afterwards only
// hands back that result. Log lines are captured for the whole life of a test.
struct RemoteConfigFileTest : ::testing::Test {
    std::string Write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(dir);
        std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // The callback writes into locals of this function, so it must run before Fetch returns; the
    // count proves that it ran and did not run twice.
    RemoteConfigSource::Answer FetchOf(RemoteConfigFile& file) {
        RemoteConfigSource::Answer got;
        int calls = 0;
        file.Fetch([&](RemoteConfigSource::Answer a) {
            got = std::move(a);
            ++calls;
        });
        EXPECT_EQ(calls, 1);  // at once, on this thread
        return got;
    }
    std::filesystem::path dir = std::filesystem::path(VINDREL_BINARY_DIR) / "test_remote_config";
    LogCapture log;
};

TEST_F(RemoteConfigFileTest, AFileThatCannotServeFailsEveryFetchWithOneLogLine) {
    struct Case {
        const char* what;
        std::string path;
        const char* logged;
    };
    // Never written, so reading it must fail; the other two cases write their files while the list
    // is built, before the loop body runs.
    const std::string missing = (dir / "missing.json").string();
    for (const Case& c :
         {Case{"missing", missing, "remote config: cannot read "},
          Case{"broken", Write("broken.json", "{\"IsPagingAniActive\": tru"), " is not a JSON object"},
          Case{"not an object", Write("list.json", "[true]"), " is not a JSON object"}}) {
        SCOPED_TRACE(c.what);
        // Each case counts its own lines, from opening the file to the end of the fetch.
        log.Clear();
        RemoteConfigFile file(c.path);
        EXPECT_FALSE(file.loaded());
        EXPECT_EQ(FetchOf(file).outcome, RemoteConfigSource::Outcome::Faulted);
        // The one line covers both the construction and the fetch, so a failed fetch must not log
        // again.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_NE(log.Lines()[0].text.find(c.logged), std::string::npos) << log.Lines()[0].text;
    }
}

TEST_F(RemoteConfigFileTest, AFetchAnswersWhatWasReadAtStartEvenAfterTheFileChanged) {
    std::string path = Write("values.json", R"({"IsPagingAniActive": false, "StageIdList": "2,1"})");
    RemoteConfigFile file(path);
    // Same name, so the file on disk is replaced while the source still holds what it read before.
    Write("values.json", R"({"IsPagingAniActive": true})");
    RemoteConfigSource::Answer answer = FetchOf(file);
    EXPECT_EQ(answer.outcome, RemoteConfigSource::Outcome::Completed);
    EXPECT_EQ(answer.values, nlohmann::json::parse(R"({"IsPagingAniActive": false, "StageIdList": "2,1"})"));
    EXPECT_TRUE(log.Lines().empty());
}

// The app host hands the store the shipped file, or the one --remote-config names.
TEST_F(RemoteConfigFileTest, TheShippedValuesTurnThePageTurnOnAndAGivenFileReplacesThem) {
    char arg0[] = "vindrel", arg1[] = "--remote-config", arg2[] = "x.json";
    char* argv[] = {arg0, arg1, arg2};
    Options parsed;
    std::string error;
    ASSERT_TRUE(ParseOptions(3, argv, parsed, error)) << error;
    EXPECT_EQ(parsed.remoteConfig, "x.json");

    struct Case {
        const char* what;
        std::string file;  // empty: the shipped one
        bool paging;
        std::vector<int> firstIds;
    };
    // The text "yes" is no JSON boolean and must leave paging off; the ids keep the order of the
    // text, 5 before 4.
    const std::string mine = Write("mine.json", R"({"StageIdList": "5,4", "IsPagingAniActive": "yes"})");
    for (const Case& c : {Case{"shipped", "", true, {1, 2}}, Case{"given", mine, false, {5, 4}}}) {
        SCOPED_TRACE(c.what);
        MemoryPrefStore prefs;
        HostOptions options;
        options.assetRoot = test::ASSETS;
        options.sdk.headless = options.sdk.deterministic = options.manualClock = true;
        options.sdk.ads = "instant";
        options.remoteConfig = c.file;
        AppHost host(HostServices{.prefs = &prefs}, options);
        host.Open();
        host.world().LoadSceneNow("GameScene");
        // One manual tick and one frame are enough for the fetch to reach the store.
        host.AdvanceClock(1.0 / 60);
        host.Frame();
        RemoteConfigDataStore* store = RemoteConfigDataStore::Instance(host.world());
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->IsAlreadyFetched());
        EXPECT_EQ(store->IsPagingAniActive.Value, c.paging);
        // Only the first two ids are compared, so the list must hold at least two.
        EXPECT_EQ(std::vector<int>(store->StageIdList.Value.begin(), store->StageIdList.Value.begin() + 2),
                  c.firstIds);
    }
}

}  // namespace
}  // namespace vindrel
