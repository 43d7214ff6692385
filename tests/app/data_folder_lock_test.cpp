// One game per data folder: a second game on the same folder says why and stops, while the
// support commands that only read work beside the running one.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/vindrel_command.h"

namespace vindrel {
namespace {

namespace fs = std::filesystem;
using test::BackgroundGame;
using test::RunVindrel;

// Exit codes and output come from real processes: one game stays in the background for the inner
// block while each other command runs to its end beside it.
TEST(DataFolderLock, ASecondGameOnTheFolderStopsWithTheReason) {
    const std::string tmp = test::NewTempDir("lock");
    ASSERT_FALSE(tmp.empty());
    const std::string data = tmp + "/data", log = tmp + "/second.log";
    // Seeded while no game is up, so this write succeeds; the same command with 9 is refused
    // further down.
    ASSERT_EQ(
        RunVindrel({"prefs", "--data-dir", data, "set", "ClearedLevel", "4", "--type", "int"}, tmp).code, 0);
    {
        // The huge frame count keeps this game running through the checks below; leaving the block
        // ends it.
        BackgroundGame first({"--headless", "--data-dir", data, "--frames", "1000000"});
        const std::string pid = std::to_string(first.pid());
        // The lock file must hold the pid and a newline before the second game starts, or that one
        // could win the folder and the reason would name another process.
        ASSERT_TRUE(
            BackgroundGame::WaitFor([&] { return test::Slurped(data + "/prefs.lock") == pid + "\n"; }));

        const test::CommandOutcome second =
            RunVindrel({"--headless", "--data-dir", data, "--frames", "30", "--log", log}, tmp);
        EXPECT_EQ(second.code, 1);
        const std::string reason = "vindrel: cannot start: the game is already running on " + data +
                                   " (process " + pid +
                                   "); two games on one data folder would overwrite each other's progress";
        // The reason must reach both stderr and the file given with --log.
        EXPECT_NE(second.err.find(reason), std::string::npos) << second.err;
        EXPECT_NE(test::Slurped(log).find(reason), std::string::npos) << test::Slurped(log);

        const test::CommandOutcome list = RunVindrel({"prefs", "--data-dir", data, "list"}, tmp);
        EXPECT_EQ(list.code, 0) << list.err;
        EXPECT_NE(list.out.find("ClearedLevel\tint\t4\n"), std::string::npos) << list.out;
        EXPECT_EQ(RunVindrel({"prefs", "--data-dir", data, "get", "ClearedLevel"}, tmp).out, "4\n");
        EXPECT_EQ(RunVindrel({"notifications", "--data-dir", data, "list"}, tmp).code, 0);
        // 9 differs from the stored 4, so a write that slipped through would show in the last
        // read.
        const test::CommandOutcome set =
            RunVindrel({"prefs", "--data-dir", data, "set", "ClearedLevel", "9", "--type", "int"}, tmp);
        EXPECT_EQ(set.code, 1);
        EXPECT_NE(set.err.find("close it first"), std::string::npos) << set.err;
    }
    // Killed outright, the first game leaves no lock behind.
    EXPECT_EQ(RunVindrel({"--headless", "--data-dir", data, "--frames", "30"}, tmp).code, 0);
    // Still 4: neither the refused set nor the games' runs changed the stored value.
    EXPECT_EQ(RunVindrel({"prefs", "--data-dir", data, "get", "ClearedLevel"}, tmp).out, "4\n");
    fs::remove_all(tmp);
}

}  // namespace
}  // namespace vindrel
