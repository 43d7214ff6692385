// Costs of the saved store: a durable commit of one changed key (rollback journal,
// synchronous=FULL) against a read served from memory, and encoding and decoding the skin
// unlock map (26 entries, the pen count) through PrefsUtility.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "backends/headless/sqlite_pref_store.h"
#include "engine/services.h"
#include "engine/world.h"
#include "game/foundation/prefs_utility.h"
#include "platform/memory_pref_store.h"

namespace {

using namespace vindrel;

// Times the SQLite store on disk and the dictionary coding separately. The SQLite benchmarks each
// work in a directory of their own and delete it afterwards, while the dictionary ones put an
// in-memory store behind a current World, which keeps the disk out of their figures. Set-up stays
// outside the timed loops.
std::string TempDir() {
    // mkdtemp overwrites the six X's in place, so on success tmpl itself holds the new path. On
    // failure a relative directory name is used.
    std::string tmpl = (std::filesystem::temp_directory_path() / "vindrel-bench-XXXXXX").string();
    return mkdtemp(tmpl.data()) ? tmpl : std::string("vindrel-bench");
}

void BM_SqliteSaveOneKey(benchmark::State& state) {
    const std::string dir = TempDir();
    {
        // The inner block destroys the store before its directory is removed.
        SqlitePrefStore store(dir);
        int n = 0;
        for (auto _ : state) {
            // Counting up (1, 2, 3...) gives each save a value that differs from the last.
            store.SetInt("TotalCoin", ++n);
            benchmark::DoNotOptimize(store.Save());
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SqliteSaveOneKey)->Unit(benchmark::kMicrosecond);

void BM_SqliteRead(benchmark::State& state) {
    const std::string dir = TempDir();
    {
        SqlitePrefStore store(dir);
        store.SetInt("TotalCoin", 5);
        for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("TotalCoin"));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SqliteRead);

OrderedDict<int, bool> UnlockMap() {
    OrderedDict<int, bool> map;
    // Ids 1 to 4 are true, 5 to 26 false.
    for (int id = 1; id <= 26; ++id) map.Set(id, id < 5);
    return map;
}

void BM_SaveDict26(benchmark::State& state) {
    MemoryPrefStore store;
    ManualClock clock;
    World world(clock);
    world.services().prefs = &store;
    // Set before the PrefsUtility call, which is handed neither a store nor a world.
    World::CurrentScope current(world);
    const OrderedDict<int, bool> map = UnlockMap();
    for (auto _ : state) benchmark::DoNotOptimize(PrefsUtility::Serialize(map));
}
BENCHMARK(BM_SaveDict26);

void BM_LoadDict26(benchmark::State& state) {
    MemoryPrefStore store;
    ManualClock clock;
    World world(clock);
    world.services().prefs = &store;
    World::CurrentScope current(world);
    // Stored once, in the form Serialize produces, so the loop times loading without the encoding.
    store.SetString("unlock", PrefsUtility::Serialize(UnlockMap()));
    auto fallback = std::make_shared<OrderedDict<int, bool>>();
    for (auto _ : state) benchmark::DoNotOptimize(PrefsUtility::LoadDict("unlock", fallback));
}
BENCHMARK(BM_LoadDict26);

}  // namespace

BENCHMARK_MAIN();
