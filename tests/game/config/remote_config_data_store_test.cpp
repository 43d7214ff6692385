#include "game/config/remote_config_data_store.h"

#include <set>

#include "support/game_fixture.h"

namespace vindrel {
namespace {

using RemoteConfigTest = test::GameFixture;

TEST_F(RemoteConfigTest, StageListHas200DistinctIdsWithoutEightToTen) {
    const auto& ids = RemoteConfigDataStore::DefaultStageIdList();
    ASSERT_EQ(ids.size(), 200u);
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), 200u);
    for (int missing : {8, 9, 10}) EXPECT_EQ(std::count(ids.begin(), ids.end(), missing), 0);
    EXPECT_EQ((std::vector<int>(ids.begin(), ids.begin() + 9)),
              (std::vector<int>{1, 2, 3, 4, 5, 6, 85, 11, 12}));
    EXPECT_EQ(ids[74], 7);
    EXPECT_EQ(ids[15], 192);
    EXPECT_EQ(ids[25], 130);
    EXPECT_EQ((std::vector<int>(ids.end() - 7, ids.end())), (std::vector<int>{13, 18, 20, 35, 42, 46, 52}));
}

TEST_F(RemoteConfigTest, DefaultsMapAndLogLines) {
    auto& store = world.CreateObject("RemoteConfig").AddComponent<RemoteConfigDataStore>();
    auto map = store.SetDefaults();
    ASSERT_EQ(map.size(), 13u);
    for (auto& [key, value] : map) EXPECT_NE(key, "PushTimeDecreasing");
    EXPECT_EQ(std::any_cast<std::string>(map[3].second), "5,10,20,30");
    EXPECT_EQ(std::any_cast<std::string>(map[6].second), "1,2,3,4,5,6,7");
    EXPECT_EQ(std::any_cast<int>(map[0].second), 3);
    EXPECT_EQ(std::any_cast<bool>(map[8].second), false);

    store.VersionFetchComplete(RemoteConfigDataStore::FetchOutcome::Faulted);
    store.ApplyValues();
    EXPECT_TRUE(runner.log().Contains("Fetch encountered an error."));
    EXPECT_EQ(
        runner.log().Texts().back().rfind("----RC ApplyValue-----\n StageList: 1, 2, 3, 4, 5, 6, 85, 11", 0),
        0u);
}

TEST_F(RemoteConfigTest, StartKeepsTheStoreAndNeverFetches) {
    world.RegisterScene("Other", [](World&) {});
    auto& store = world.CreateObject("RemoteConfig").AddComponent<RemoteConfigDataStore>();
    bool fetched = false;
    store.OnFetched.push_back([&] { fetched = true; });
    runner.RunSeconds(1);
    world.LoadScene("Other");
    runner.Frame();
    EXPECT_EQ(RemoteConfigDataStore::Instance(world), &store);
    EXPECT_FALSE(fetched);
    EXPECT_FALSE(store.IsAlreadyFetched());
    EXPECT_FALSE(store.IsPagingAniActive.Value);
    EXPECT_TRUE(store.IsOurNewAppClipVisible.Value);
}

}  // namespace
}  // namespace vindrel
