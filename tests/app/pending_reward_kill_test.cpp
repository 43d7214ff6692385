// The day's coins survive the game being killed between solving the day and pressing 下一关,
// on the desktop's store: a child process solves day 1 and dies by SIGKILL (no pause, no
// orderly exit), and the next game on the same data folder pays the ten coins once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "app/headless_game.h"
#include "backends/headless/sqlite_pref_store.h"
#include "engine/effects/line_renderer.h"
#include "game/stage/automation.h"
#include "game/stage/stage_manager.h"
#include "support/paths.h"

namespace vindrel {
namespace {

namespace fs = std::filesystem;

struct DesktopGame {
    explicit DesktopGame(const std::string& dir)
        : store(dir, [](std::string_view) {}), game(store, test::ASSETS) {
        game.LoadScene("GameScene");
        game.RunSeconds(0.2);
    }
    void Solve() {
        const std::vector<Vec2> line = CurrentAnswerLine(game.world());
        game.Stroke(line);
        game.Frame();
    }
    SqlitePrefStore store;
    HeadlessGame game;
};

TEST(PendingRewardKillTest, ADayKilledBeforeNextPaysItsCoinsAtTheNextStart) {
    std::string tmpl = (fs::temp_directory_path() / "vindrel-reward-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const std::string dir = tmpl + "/data";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DesktopGame game(dir);
        game.Solve();
        game.game.RunSeconds(1.2);  // the next button is up; nobody presses it
        raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    {
        DesktopGame game(dir);
        EXPECT_EQ(game.store.GetInt("ClearedLevel", 0), 1);
        EXPECT_EQ(game.game.stage().currentLevel(), 2);
        game.game.RunSeconds(2.5);  // the coins fly in
        EXPECT_EQ(game.store.GetInt("TotalCoin", 0), 10);
        EXPECT_EQ(game.store.GetInt("PendingStageReward", -1), 0);
    }
    {
        DesktopGame game(dir);  // paid once
        game.game.RunSeconds(2.5);
        EXPECT_EQ(game.store.GetInt("TotalCoin", 0), 10);
    }
    fs::remove_all(tmpl);
}

}  // namespace
}  // namespace vindrel
