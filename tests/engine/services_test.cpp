#include "engine/services.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/world.h"
#include "platform/clock.h"
#include "platform/memory_pref_store.h"

namespace vindrel {
namespace {

struct ServicesTest : ::testing::Test {
    MemoryPrefStore storeA, storeB;
    ManualClock clock;
    World a{clock}, b{clock};
};

TEST_F(ServicesTest, EachWorldHasItsOwnServicesAndTheCurrentOneAnswers) {
    a.services().prefs = &storeA;
    b.services().prefs = &storeB;
    EXPECT_EQ(&Prefs(a), &storeA);
    EXPECT_EQ(&Prefs(b), &storeB);
    World::CurrentScope outer(a);
    EXPECT_EQ(&Prefs(), &storeA);
    {
        World::CurrentScope inner(b);
        EXPECT_EQ(&Prefs(), &storeB);
        EXPECT_EQ(&CurrentServices(), &b.services());
    }
    EXPECT_EQ(&Prefs(), &storeA) << "the scope gives the previous World back";
}

// Without a store a World still runs on an in-memory one of its own, and says so once.
TEST_F(ServicesTest, WithoutAStoreEachWorldHasAFallbackLoggedOnce) {
    LogCapture log;
    const std::string line = "PrefStore: no store installed, saved values are kept in memory only";
    Prefs(a).SetInt("k", 3);
    EXPECT_EQ(Prefs(a).GetInt("k"), 3);
    EXPECT_EQ(&Prefs(a), &Prefs(a));
    Prefs(a).Save();
    EXPECT_EQ(log.Count(line), 1);
    EXPECT_EQ(Prefs(b).GetInt("k", -1), -1) << "another World's fallback is its own";
    EXPECT_EQ(log.Count(line), 2);
}

// Reaching for the current World with none is a programmer error: an assertion, and in
// release builds a log line and a fallback that keeps nothing.
TEST_F(ServicesTest, WithoutACurrentWorldTheCallIsReportedAndKeepsNothing) {
    ASSERT_EQ(World::Current(), nullptr);
#ifdef NDEBUG
    LogCapture log;
    Prefs().SetInt("k", 3);
    EXPECT_EQ(Prefs().GetInt("k", -1), -1);
    EXPECT_EQ(CurrentServices().prefs, nullptr);
    EXPECT_TRUE(log.Contains(
        "Prefs: no current World (called outside a frame, a scene build or a World::CurrentScope)"));
#else
    EXPECT_DEATH(Prefs(), "no current World");
#endif
}

}  // namespace
}  // namespace vindrel
