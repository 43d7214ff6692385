/*
 * Checks that the store starts from built-in defaults, takes the values a remote source delivers,
 * and keeps a default wherever a delivered value does not fit. A test puts a fake source in the
 * world's services before the store is created, because the store fetches as it comes up. An
 * answer given on the main thread is applied at once; one from another thread waits for the Loom
 * queue's step in a frame. OnFetched goes through that queue too, so it is raised on the main
 * thread, and it stays silent after a failed fetch.
 */
#include "game/config/remote_config_data_store.h"

#include <set>
#include <thread>

#include "engine/services.h"
#include "game/sdk/loom.h"
#include "support/game_fixture.h"

namespace vindrel {
namespace {

using RemoteConfigTest = test::GameFixture;

// A set drops duplicates, so its size matching the list's proves the ids distinct. The order is
// fixed as well: index 6 holds 85 while 7 comes only at index 74, so sorting the list would break
// this test.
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

// Entries are read by position, so a default inserted near the front shifts map[3], map[6] and
// map[8]. any_cast throws unless the stored type matches exactly, so each cast also pins the type:
// these lists are kept as comma-joined text, not as vectors.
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
    // Searching backwards from position 0 can match only at the very front, so a result of 0 means
    // the last logged text begins with this prefix. Nothing may be logged after the values.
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
    // The same address after the scene change means the store outlived the load and was not
    // replaced by a new one.
    EXPECT_EQ(RemoteConfigDataStore::Instance(world), &store);
    EXPECT_FALSE(fetched);
    EXPECT_FALSE(store.IsAlreadyFetched());
    EXPECT_FALSE(store.IsPagingAniActive.Value);
    EXPECT_TRUE(store.IsOurNewAppClipVisible.Value);
}

// A remote configuration service that answers at once, or from a thread of its own.
class FakeRemoteSource final : public RemoteConfigSource {
  public:
    explicit FakeRemoteSource(Answer answer, bool ownThread = false)
        : answer_(std::move(answer)), thread_(ownThread) {}
    // Destroying a std::thread that is still joinable ends the program, hence the check and the
    // join.
    ~FakeRemoteSource() override {
        if (worker_.joinable()) worker_.join();
    }
    // Returns only once done has run, on either path. The join makes the threaded case repeatable:
    // the answer has arrived before the caller goes on. It also means done must not wait for the
    // main thread, which is blocked here.
    void Fetch(std::function<void(Answer)> done) override {
        ++fetches;
        if (!thread_) return done(answer_);
        worker_ = std::thread([this, done] { done(answer_); });
        worker_.join();
    }
    int fetches = 0;

  private:
    Answer answer_;
    bool thread_;
    std::thread worker_;
};

// Reads the store in its own Awake and Start, as the game's readers do.
struct RemoteReader : Component {
    // Kept as snapshots, since the store may change between Awake, Start and the moment a test
    // looks. calls gets one thread id per raise, so it shows both how often OnFetched ran and on
    // which thread.
    bool pagingAtAwake = false, fetchedAtAwake = false, pagingAtStart = false;
    std::vector<std::thread::id> calls;
    void Awake() override {
        // Used without a null check, so the store must exist before this Awake runs; Build creates
        // it ahead of the reader.
        RemoteConfigDataStore* store = RemoteConfigDataStore::Instance(world());
        pagingAtAwake = store->IsPagingAniActive.Value;
        fetchedAtAwake = store->IsAlreadyFetched();
    }
    void Start() override {
        RemoteConfigDataStore* store = RemoteConfigDataStore::Instance(world());
        pagingAtStart = store->IsPagingAniActive.Value;
        store->OnFetched.push_back([this] { calls.push_back(std::this_thread::get_id()); });
    }
};

bool HasLineWith(const LogCapture& log, const std::string& part) {
    for (const std::string& line : log.Texts())
        if (line.find(part) != std::string::npos) return true;
    return false;
}

// A world of its own per table case, current while it lives.
struct FreshWorld {
    FreshWorld() { world.services().prefs = &prefs; }
    // Members are destroyed in reverse order, so prefs must stay above runner: the world holds its
    // address and has to go first. For the same reason current comes last, and is released while
    // its world still exists.
    MemoryPrefStore prefs;
    HeadlessRunner runner;
    World& world = runner.world();
    World::CurrentScope current{world};
};

struct RemoteFetchTest : test::GameFixture {
    // The store and a reader made in one scene build, with a main-thread queue in service.
    void Build(RemoteConfigSource& source) {
        // Must come before the store is created: the fetch happens during the build, and a source
        // set later would miss it.
        world.services().remoteConfig = &source;
        World::BuildScope build(world);
        world.CreateObject("Loom").AddComponent<Loom>();
        store = &world.CreateObject("RemoteConfig").AddComponent<RemoteConfigDataStore>();
        reader = &world.CreateObject("RemoteReader").AddComponent<RemoteReader>();
    }
    RemoteConfigDataStore* store = nullptr;
    RemoteReader* reader = nullptr;
};

// The store has its values before the reader's Awake, but the raise waits for the queue. That
// delay is what lets a reader that subscribes only in Start still hear it, exactly once.
TEST_F(RemoteFetchTest, AnAnswerAtOnceIsInPlaceForReadersAndOnFetchedFollowsOnTheMainThread) {
    FakeRemoteSource source(
        {RemoteConfigSource::Outcome::Completed,
         {{"IsPagingAniActive", true}, {"StageIdList", "3,1,2"}, {"OurNewAppName", "Quill"}}});
    Build(source);
    EXPECT_TRUE(reader->pagingAtAwake);
    EXPECT_TRUE(reader->fetchedAtAwake);
    EXPECT_EQ(store->StageIdList.Value, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(store->OurNewAppName.Value, "Quill");
    EXPECT_TRUE(runner.log().Contains("Fetch completed successfully!"));
    EXPECT_TRUE(runner.log().Contains("----RC ApplyValue-----\n StageList: 3, 1, 2"));
    runner.RunFrames(3);
    EXPECT_TRUE(reader->pagingAtStart);
    // Subscribed in Start, the frame's first step: the queue's step comes later in that frame.
    EXPECT_EQ(reader->calls, (std::vector<std::thread::id>{std::this_thread::get_id()}));
    EXPECT_EQ(source.fetches, 1);
}

// The worker has finished by the time Build returns, yet the defaults still stand, because an
// answer from another thread is only queued. The first frame applies it and the second raises
// OnFetched.
TEST_F(RemoteFetchTest, AnAnswerFromAnotherThreadIsAppliedOnTheMainThreadAtTheQueuesStep) {
    FakeRemoteSource source({RemoteConfigSource::Outcome::Completed, {{"IsPagingAniActive", true}}}, true);
    Build(source);
    EXPECT_FALSE(reader->pagingAtAwake);
    EXPECT_FALSE(store->IsAlreadyFetched());
    runner.Frame();  // Start (still the default), then the queue applies the answer
    EXPECT_FALSE(reader->pagingAtStart);
    EXPECT_TRUE(store->IsPagingAniActive.Value);
    EXPECT_TRUE(store->IsAlreadyFetched());
    EXPECT_TRUE(reader->calls.empty());  // raised at the queue's next step
    runner.Frame();
    EXPECT_EQ(reader->calls, (std::vector<std::thread::id>{std::this_thread::get_id()}));
}

TEST_F(RemoteFetchTest, AFailedFetchKeepsEveryDefaultAndNeverRaisesOnFetched) {
    for (auto outcome : {RemoteConfigSource::Outcome::Faulted, RemoteConfigSource::Outcome::Canceled}) {
        FreshWorld fresh;
        // The failed answer still carries a value that differs from the default, so a store that
        // applied values without looking at the outcome would be caught.
        FakeRemoteSource source({outcome, {{"IsPagingAniActive", true}}});
        fresh.world.services().remoteConfig = &source;
        RemoteConfigDataStore* s;
        {
            World::BuildScope build(fresh.world);
            // With the queue present, a wrongly posted OnFetched would be delivered within the
            // five frames, so its absence means something.
            fresh.world.CreateObject("Loom").AddComponent<Loom>();
            s = &fresh.world.CreateObject("RemoteConfig").AddComponent<RemoteConfigDataStore>();
        }
        bool raised = false;
        s->OnFetched.push_back([&] { raised = true; });
        fresh.runner.RunFrames(5);
        EXPECT_FALSE(s->IsPagingAniActive.Value);
        EXPECT_FALSE(s->IsAlreadyFetched());
        EXPECT_FALSE(raised);
        EXPECT_TRUE(fresh.runner.log().Contains(outcome == RemoteConfigSource::Outcome::Faulted
                                                    ? "Fetch encountered an error."
                                                    : "Fetch canceled."));
    }
}

// Each delivered value that does not fit its set is logged and that set keeps its default;
// the values beside it are still applied.
struct RemoteMisfit {
    const char* key;
    nlohmann::json value;
    const char* logged;  // part of the log line
};

TEST_F(RemoteFetchTest, AValueOfTheWrongTypeOrFormKeepsItsDefaultAndIsLogged) {
    // Nothing is converted to fit: the text "11" is no number and 2.5 is not rounded. 4294967296
    // is 2^32, which cut to 32 bits would become 0, so it has to be refused by range. One bad
    // element rejects its whole list: "4,0,5" does not become 4,5.
    const std::vector<RemoteMisfit> cases = {
        {"IsPagingAniActive", "true", "IsPagingAniActive wants true or false"},
        {"IsPagingAniActive", 1, "IsPagingAniActive wants true or false"},
        {"InterstitialFirstShow", 2.5, "InterstitialFirstShow wants a whole number"},
        {"InterstitialFirstShow", 4294967296LL, "InterstitialFirstShow is out of range"},
        {"RoomBtnFirstShow", "11", "RoomBtnFirstShow wants a number"},
        {"StageIdList", nlohmann::json::array({1, 2}), "StageIdList wants comma-joined whole numbers"},
        {"StageIdList", "", "StageIdList is an empty list"},
        {"StageIdList", "1,,2", "StageIdList has \"\" where a whole number belongs"},
        {"StageIdList", "1,2x", "StageIdList has \"2x\" where a whole number belongs"},
        {"StageIdList", "1,99999999999", "where a whole number belongs"},
        {"StageIdList", "4,0,5", "StageIdList holds 0, below 1"},
        {"ConversionPlayTimes", "5;10", "ConversionPlayTimes has \"5;10\""},
        {"PushTextNumberList", "", "PushTextNumberList is an empty list"},
        {"OurNewAppName", nullptr, "OurNewAppName wants a text"},
        {"Nonsense", 1, "unknown remote key Nonsense, ignored"},
    };
    // A bare store outside any world never fetches, so it supplies the built-in values to compare
    // with.
    const RemoteConfigDataStore defaults;
    for (const RemoteMisfit& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value.dump());
        FreshWorld fresh;
        FakeRemoteSource source(
            {RemoteConfigSource::Outcome::Completed, {{c.key, c.value}, {"IsGifAniActive", false}}});
        fresh.world.services().remoteConfig = &source;
        // No queue and no frame are needed here: an answer on the main thread is in place when
        // AddComponent returns.
        auto& s = fresh.world.CreateObject("RemoteConfig").AddComponent<RemoteConfigDataStore>();
        EXPECT_TRUE(HasLineWith(fresh.runner.log(), c.logged));
        EXPECT_FALSE(s.IsGifAniActive.Value);  // the good value beside it
        EXPECT_TRUE(s.IsAlreadyFetched());
        // All seven sets are compared in every case, not just the one named by the key, so a bad
        // value that lands in the wrong set fails too.
        EXPECT_EQ(s.IsPagingAniActive.Value, defaults.IsPagingAniActive.Value);
        EXPECT_EQ(s.InterstitialFirstShow.Value, defaults.InterstitialFirstShow.Value);
        EXPECT_EQ(s.RoomBtnFirstShow.Value, defaults.RoomBtnFirstShow.Value);
        EXPECT_EQ(s.StageIdList.Value, defaults.StageIdList.Value);
        EXPECT_EQ(s.ConversionPlayTimes.Value, defaults.ConversionPlayTimes.Value);
        EXPECT_EQ(s.PushTextNumberList.Value, defaults.PushTextNumberList.Value);
        EXPECT_EQ(s.OurNewAppName.Value, defaults.OurNewAppName.Value);
    }
}

TEST_F(RemoteFetchTest, EveryKeyTakesItsDeliveredValueInTheDefaultsMapsForm) {
    const RemoteConfigDataStore defaults;
    nlohmann::json delivered = nlohmann::json::object();
    for (const auto& [key, value] : defaults.SetDefaults()) {
        // Only text entries are copied, as the list defaults are text; numbers and flags are given
        // by hand below.
        if (value.type() == typeid(std::string)) delivered[key] = std::any_cast<std::string>(value);
    }
    // Changed values, in the form a service delivers them.
    delivered["InterstitialFirstShow"] = 5;
    // A whole number is accepted for a float setting, while the reverse, 2.5 for a whole-number
    // setting, is refused.
    delivered["InterstitialInterval"] = 30;
    delivered["RoomBtnFirstShow"] = 7.5;
    // Spaces around the numbers are skipped, giving 2, 4, 8.
    delivered["ConversionPlayTimes"] = " 2, 4 ,8";
    // An empty text is a valid empty list for this key, unlike StageIdList and PushTextNumberList,
    // which refuse it.
    delivered["ConversionInstTimes"] = "";
    delivered["PushTextNumberList"] = "7,6";
    // This key is absent from the defaults map but must still be accepted when delivered.
    delivered["PushTimeDecreasing"] = 0;
    delivered["IsOurNewAppClipVisible"] = false;
    FakeRemoteSource source({RemoteConfigSource::Outcome::Completed, delivered});
    world.services().remoteConfig = &source;
    auto& s = world.CreateObject("RemoteConfig").AddComponent<RemoteConfigDataStore>();
    EXPECT_EQ(s.InterstitialFirstShow.Value, 5);
    EXPECT_EQ(s.InterstitialInterval.Value, 30.f);
    EXPECT_EQ(s.RoomBtnFirstShow.Value, 7.5f);
    EXPECT_EQ(s.ConversionPlayTimes.Value, (std::vector<int>{2, 4, 8}));
    EXPECT_TRUE(s.ConversionInstTimes.Value.empty());
    EXPECT_EQ(s.StageIdList.Value, defaults.StageIdList.Value);  // its own default text read back
    EXPECT_EQ(s.PushTextNumberList.Value, (std::vector<int>{7, 6}));
    EXPECT_EQ(s.PushTimeDecreasing.Value, 0);
    EXPECT_FALSE(s.IsOurNewAppClipVisible.Value);
    EXPECT_FALSE(HasLineWith(runner.log(), "keeping the default"));
}

}  // namespace
}  // namespace vindrel
