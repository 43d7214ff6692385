/*
 * Checks the helpers that put Zorva_ in front of a preference key and save after every write. The
 * memory store shows the prefixed keys and the number of saves; the SQLite store shows that the
 * value is really on disk.
 */
#include "game/foundation/wbn_utils.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "backends/headless/sqlite_pref_store.h"
#include "engine/services.h"
#include "platform/memory_pref_store.h"
#include "support/store_world.h"

namespace vindrel {
namespace {

TEST(WBNUtils, KeysArePrefixedAndEveryWriteSavesAtOnce) {
    MemoryPrefStore store;
    test::StoreWorld world(store);
    EXPECT_EQ(WBNUtils::GetPrefsIntByKey("hasLoginTenjin", -5), -5);
    WBNUtils::SavePrefsIntByKeyValue("hasLoginTenjin", 10);
    EXPECT_EQ(store.GetInt("Zorva_hasLoginTenjin"), 10);
    EXPECT_FALSE(store.HasKey("hasLoginTenjin"));
    // One save per write: the count goes to 2 after the string below, and the reads between do not
    // add to it.
    EXPECT_EQ(store.SaveCount(), 1);
    EXPECT_EQ(WBNUtils::GetPrefsIntByKey("hasLoginTenjin", 0), 10);

    WBNUtils::SavePrefsStringByKeyValue("PassLv&AdCount_Log", "x");
    EXPECT_EQ(store.GetString("Zorva_PassLv&AdCount_Log"), "x");
    EXPECT_EQ(WBNUtils::GetPrefsStringByKey("PassLv&AdCount_Log", "d"), "x");
    EXPECT_EQ(WBNUtils::GetPrefsStringByKey("absent", "d"), "d");
    EXPECT_EQ(store.SaveCount(), 2);
}

// With the real store the write is on disk before the call returns.
TEST(WBNUtils, AWriteIsDurableBeforeTheCallReturns) {
    const std::string dir = (std::filesystem::temp_directory_path() / "vindrel-wbn-test").string();
    // The folder name is fixed, so remains of an interrupted run are removed first.
    std::filesystem::remove_all(dir);
    {
        SqlitePrefStore store(dir);
        test::StoreWorld world(store);
        WBNUtils::SavePrefsIntByKeyValue("PenID_3", 1);
        EXPECT_EQ(store.PendingCount(), 0u);
        // A second store opened on the same folder has to get the value from disk, while the first
        // one is still open and has not flushed by closing.
        EXPECT_EQ(SqlitePrefStore(dir).GetInt("Zorva_PenID_3"), 1);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vindrel
