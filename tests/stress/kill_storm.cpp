// vindrel_kill_storm KILLS [SEED]: the game killed outright (SIGKILL) at random moments of a
// replay that plays day after day, KILLS times over one data folder. After each kill the store
// must open as the game opens it (a half-written commit rolled back, nothing set aside), pass
// SQLite's integrity check, and hold at least every day the game's log reported saved
// ("StageManager: day N saved") in this run or any before.
//
// The game is the built `vindrel` beside this program's build (the ASan one in ./test); each
// run goes on from where the last one was killed, so later kills land on later days.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "backends/headless/sqlite_pref_store.h"

namespace {

namespace fs = std::filesystem;
using namespace vindrel;

const std::string VINDREL = std::string(VINDREL_BINARY_DIR) + "/src/vindrel";

// Day after day: each is solved, the gift and rating panels waved away, the coins collected;
// now and then the game goes to the background and back (a commit of its own).
std::string DaysReplay() {
    std::string text = "{\"t\":0.3,\"type\":\"click\",\"target\":\"GdprOkBtn\"}\n";
    char line[160];
    double t = 0.8;
    for (int day = 0; day < 100; ++day, t += 4.0) {
        std::snprintf(
            line, sizeof line,
            "{\"t\":%.2f,\"type\":\"solve\"}\n{\"t\":%.2f,\"type\":\"click\",\"target\":\"SkinCancelBtn\"}\n"
            "{\"t\":%.2f,\"type\":\"click\",\"target\":\"RatingNotNowBtn\"}\n",
            t, t + 1.2, t + 1.5);
        text += line;
        std::snprintf(line, sizeof line, "{\"t\":%.2f,\"type\":\"click\",\"target\":\"Canvas/BtnNext\"}\n",
                      t + 1.8);
        text += line;
        if (day % 5 == 4) {
            std::snprintf(line, sizeof line,
                          "{\"t\":%.2f,\"type\":\"pause\"}\n{\"t\":%.2f,\"type\":\"resume\"}\n", t + 3.2,
                          t + 3.5);
            text += line;
        }
    }
    return text;
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The highest day the log says was saved, 0 for none.
int HighestSavedDay(const std::string& log) {
    static const std::regex saved("StageManager: day ([0-9]+) saved");
    int highest = 0;
    for (std::sregex_iterator it(log.begin(), log.end(), saved), end; it != end; ++it)
        highest = std::max(highest, std::stoi((*it)[1]));
    return highest;
}

std::string IntegrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return verdict;
}

int Run(int kills, uint32_t seed) {
    std::string dir = (fs::temp_directory_path() / "vindrel-kill-storm-XXXXXX").string();
    if (!mkdtemp(dir.data())) return 2;
    const std::string data = dir + "/data", replay = dir + "/days.jsonl";
    std::ofstream(replay) << DaysReplay();
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> moment(0.3, 8.0);  // seconds into a run
    int promised = 0, failures = 0, cleared = 0, midCommit = 0;
    for (int k = 1; k <= kills && failures == 0; ++k) {
        const std::string log = dir + "/run" + std::to_string(k) + ".log";
        const pid_t game = fork();
        if (game == 0) {
            if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(126);
            execl(VINDREL.c_str(), VINDREL.c_str(), "--headless", "--ads", "instant", "--data-dir",
                  data.c_str(), "--replay", replay.c_str(), "--log", log.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        const double at = moment(rng);
        std::this_thread::sleep_for(std::chrono::duration<double>(at));
        kill(game, SIGKILL);
        int status = 0;
        waitpid(game, &status, 0);
        promised = std::max(promised, HighestSavedDay(Slurp(log)));
        // A journal left behind: the kill came in the middle of a commit, which opening rolls back.
        std::error_code ec;
        const bool journal =
            fs::file_size(data + "/" + SqlitePrefStore::FILE_NAME + "-journal", ec) > 0 && !ec;
        midCommit += journal;

        std::vector<std::string> lines;
        {
            SqlitePrefStore store(data, [&](std::string_view line) { lines.emplace_back(line); });
            cleared = store.GetInt("ClearedLevel");
            if (!store.IsPersistent() || !store.SetAsidePath().empty()) {
                std::fprintf(stderr, "kill %d at %.2f s: the store did not open as it was%s%s\n", k, at,
                             lines.empty() ? "" : ": ", lines.empty() ? "" : lines[0].c_str());
                ++failures;
            }
        }
        const std::string verdict = IntegrityCheck(data + "/" + SqlitePrefStore::FILE_NAME);
        if (verdict != "ok") {
            std::fprintf(stderr, "kill %d at %.2f s: integrity check: %s\n", k, at, verdict.c_str());
            ++failures;
        }
        if (cleared < promised) {
            std::fprintf(stderr, "kill %d at %.2f s: day %d was reported saved, the store holds day %d\n", k,
                         at, promised, cleared);
            ++failures;
        }
        std::printf("kill %d at %.2f s%s%s: cleared level %d (saved as reported: %d)\n", k, at,
                    WIFSIGNALED(status) ? "" : " (the game had ended)", journal ? " in a commit" : "",
                    cleared, promised);
        std::fflush(stdout);
    }
    if (failures == 0) {
        std::printf(
            "kill storm: %d kills (seed %u, %d in the middle of a commit), the store opened whole each "
            "time; %d days cleared\n",
            kills, seed, midCommit, cleared);
        fs::remove_all(dir);
        return 0;
    }
    std::fprintf(stderr, "kill storm: FAILED (seed %u); the data folder and logs are in %s\n", seed,
                 dir.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const int kills = argc > 1 ? std::atoi(argv[1]) : 0;
    if (kills <= 0 || argc > 3) {
        std::fprintf(stderr, "usage: vindrel_kill_storm KILLS [SEED]\n");
        return 2;
    }
    const uint32_t seed = argc > 2 ? uint32_t(std::strtoul(argv[2], nullptr, 10)) : std::random_device{}();
    return Run(kills, seed);
}
