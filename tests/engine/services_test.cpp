#include "engine/services.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "platform/memory_pref_store.h"

namespace vindrel {
namespace {

TEST(Services, ScopedServicesInstallAndRestoreTheStore) {
    MemoryPrefStore outer, inner;
    ScopedServices a(Services{.prefs = &outer});
    {
        ScopedServices b(Services{.prefs = &inner});
        EXPECT_EQ(&Prefs(), &inner);
    }
    EXPECT_EQ(&Prefs(), &outer);
}

// Without a store the game still runs on an in-memory one, and says so once per process.
TEST(Services, WithoutAStoreAFallbackWorksAndIsLoggedOnce) {
    ScopedServices none(Services{});
    LogCapture log;
    Prefs().SetInt("k", 3);
    EXPECT_EQ(Prefs().GetInt("k"), 3);
    EXPECT_EQ(&Prefs(), &Prefs());
    const std::string line = "PrefStore: no store installed, saved values are kept in memory only";
    EXPECT_LE(log.Count(line), 1);
    const int before = log.Count(line);
    Prefs().Save();
    EXPECT_EQ(log.Count(line), before);
}

}  // namespace
}  // namespace vindrel
