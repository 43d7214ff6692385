// The reminders of the running game in its data folder: `vindrel notifications list` beside a
// live game, a set that outlives a crash in the background, and a launch from a reminder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/headless_game.h"
#include "backends/headless/sqlite_local_notifications.h"
#include "backends/headless/sqlite_pref_store.h"
#include "support/paths.h"

namespace vindrel {
namespace {

namespace fs = std::filesystem;
// The in-process reminders get this fixed clock, so fire times can be compared exactly: the first,
// 10:07:20 the next morning, is 11 h 54 min later.
constexpr int64_t NOW = 1'700'000'000;  // 2023-11-14 22:13:20 UTC

// Wraps a string in single quotes for the shell. A quote inside closes the string, adds an escaped
// quote and opens it again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A final newline adds no empty line and an empty text gives no lines, so a list that prints
// nothing comes back as an empty vector.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream s(text);
    for (std::string line; std::getline(s, line);) out.push_back(line);
    return out;
}

// The game on a data folder as the command line opens it: the store, then its reminders.
struct Game {
    explicit Game(const std::string& dir)
        : store(dir, [](std::string_view) {}),
          notifications(dir, {}, [] { return NOW; }),
          game(HostServices{.prefs = &store, .notifications = &notifications}, test::ASSETS) {
        game.LoadScene("GameScene");
        game.RunSeconds(0.2);
    }
    // The frame after the push lets the game handle the event, so the reminders are stored or
    // cleared by the time this returns.
    void Pause(bool paused) {
        game.world().PushEvent({paused ? PlatformEventType::Pause : PlatformEventType::Resume});
        game.Frame();
    }
    // game takes pointers to store and notifications, so it has to be declared after them: built
    // last, destroyed first.
    SqlitePrefStore store;
    SqliteLocalNotifications notifications;
    HeadlessGame game;
};

class NotificationsFlowTest : public ::testing::Test {
  protected:
    // mkdtemp writes the chosen name over the X's in place, hence the mutable string. The data
    // folder inside it is not created here.
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "vindrel-reminders-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        tmp_ = tmpl;
        dir_ = tmp_ + "/data";
    }
    void TearDown() override { fs::remove_all(tmp_); }

    struct Result {
        int code = -1;
        std::string out, err;
    };
    // The built binary with `args`, in UTC so fire times read the same everywhere.
    Result Run(const std::string& args) {
        // args reaches the shell as it is, so callers quote their own paths. Each run overwrites
        // both output files.
        const std::string cmd = "TZ=UTC " + Quoted(std::string(VINDREL_BINARY_DIR) + "/src/vindrel") + " " +
                                args + " >" + Quoted(tmp_ + "/out") + " 2>" + Quoted(tmp_ + "/err");
        const int status = std::system(cmd.c_str());
        // system returns a wait status, from which the exit code has to be extracted; -1 stands
        // for a run that did not exit normally.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(tmp_ + "/out"), Slurp(tmp_ + "/err")};
    }
    std::vector<std::string> List() {
        Result r = Run("notifications --data-dir " + Quoted(dir_) + " list");
        EXPECT_EQ(r.code, 0) << r.err;
        return Lines(r.out);
    }
    std::vector<std::string> Ids() {
        std::vector<std::string> out;
        for (const std::string& line : List()) out.push_back(line.substr(0, line.find('\t')));
        return out;
    }

    std::string tmp_, dir_;
};

TEST_F(NotificationsFlowTest, ListShowsTheEightRemindersOfARunningGame) {
    Game game(dir_);
    game.Pause(true);
    const std::string before = Slurp(dir_ + "/prefs.db");
    std::vector<std::string> lines = List();  // the game is still running, in the background
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0],
              "1\t2023-11-15 10:07:20 +0000\tregularly\t【很多人过不了这关❗\xEF\xB8\x8F😫】\t"
              "你能用画笔帮助她吗❓❤\xEF\xB8\x8F");
    // Id, fire time and channel only: the tab after the time is at index 27, so searching from 30
    // finds the one after "regularly", at 37, and the texts are cut off.
    EXPECT_EQ(lines[7].substr(0, lines[7].find('\t', 30)), "8\t2023-11-21 22:07:20 +0000\tregularly");
    EXPECT_EQ(Slurp(dir_ + "/prefs.db"), before);  // read, never written

    Result channels = Run("notifications --data-dir " + Quoted(dir_) + " channels");
    EXPECT_EQ(channels.out,
              "regularly\tregularly push\tNotification is pushed regularly\timportance=4 bypassDnd=0 badge=0 "
              "lights=0 vibration=0 pattern=none lockScreenVisibility=0\n");

    game.Pause(false);  // back in the foreground: nothing left to remind of
    EXPECT_TRUE(List().empty());
}

TEST_F(NotificationsFlowTest, ACrashInTheBackgroundKeepsTheSetAndTheNextPauseReplacesIt) {
    // The fork comes before this process opens a game, so no SQLite connection is carried into the
    // child.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Game game(dir_);
        game.Pause(true);
        // Dying here also keeps the child from running the rest of the test.
        raise(SIGKILL);  // no resume, no orderly exit
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(Ids(), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8"}));

    Game game(dir_);
    game.Pause(true);
    // The numbering goes on from 8 and none of the old ids is left, although another process had
    // stored them.
    EXPECT_EQ(Ids(), (std::vector<std::string>{"9", "10", "11", "12", "13", "14", "15", "16"}));
}

TEST_F(NotificationsFlowTest, ALaunchFromAReminderIsCountedOnce) {
    {
        // The scope ends with the game still paused, so its eight reminders stay in the folder for
        // the launches below.
        Game game(dir_);
        game.Pause(true);
    }
    // The rows share one data folder and depend on their order: count is the stored total, 1 after
    // the first launch, unchanged by the two plain ones, 2 after the last.
    struct Launch {
        std::string option;
        int count;
        std::vector<std::string> conversions;
        const char* line;
    } launches[] = {
        {"--from-notification 3", 1, {"from_push_1"}, "Open From Notification"},
        {"", 1, {}, "Not Open From Notification"},
        {"--from-notification 99", 1, {}, "Not Open From Notification"},  // no such reminder: a plain launch
        {"--from-notification 8", 2, {"from_push_2"}, "Open From Notification"},
    };
    for (const Launch& l : launches) {
        SCOPED_TRACE(l.option);
        const std::string dump = tmp_ + "/state.json", log = tmp_ + "/log.txt";
        fs::remove(log);
        Result r = Run("--headless --data-dir " + Quoted(dir_) + " " + l.option + " --log " + Quoted(log) +
                       " --dump-state " + Quoted(dump));
        ASSERT_EQ(r.code, 0) << r.err;
        nlohmann::json state = nlohmann::json::parse(Slurp(dump));
        EXPECT_EQ(state["prefs"].value("CountFromNotification", 0), l.count);
        EXPECT_EQ(state["conversionEvents"].get<std::vector<std::string>>(), l.conversions);
        const std::vector<std::string> lines = Lines(Slurp(log));
        // Whole lines are compared, so "Not Open From Notification" does not count as "Open From
        // Notification".
        EXPECT_EQ(std::count(lines.begin(), lines.end(), l.line), 1);
        if (l.option.find("99") != std::string::npos) {
            EXPECT_NE(r.err.find("no reminder 99"), std::string::npos) << r.err;
        }
    }
    // An id that is not a number ends with code 2, unlike an unknown number, which still starts
    // the game and exits with 0.
    EXPECT_EQ(Run("--headless --from-notification soon").code, 2);
}

}  // namespace
}  // namespace vindrel
