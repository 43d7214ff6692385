// Runs the built `vindrel` binary from a test: a temporary folder of its own, the command's exit
// code, standard output and standard error, and a game started in the background.
#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace vindrel::test {

inline const std::string VINDREL = std::string(VINDREL_BINARY_DIR) + "/src/vindrel";

inline std::string Slurped(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::string NewTempDir(const std::string& what) {
    std::string tmpl = (std::filesystem::temp_directory_path() / ("vindrel-" + what + "-XXXXXX")).string();
    return mkdtemp(tmpl.data()) ? tmpl : std::string();
}

struct CommandOutcome {
    int code = -1;  // the exit code; -1 when killed by a signal
    std::string out, err;
};

// `vindrel args...`, its output captured through files in `scratch`; killed by SIGALRM (code -1)
// when it runs longer than `seconds`, so a run that never ends fails instead of hanging.
inline CommandOutcome RunVindrel(const std::vector<std::string>& args, const std::string& scratch,
                                 unsigned seconds = 120) {
    const pid_t child = fork();
    if (child == 0) {
        alarm(seconds);  // kept across exec
        std::vector<char*> argv{const_cast<char*>(VINDREL.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (!freopen((scratch + "/vindrel.stdout").c_str(), "w", stdout) ||
            !freopen((scratch + "/vindrel.stderr").c_str(), "w", stderr))
            _exit(126);
        execv(VINDREL.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurped(scratch + "/vindrel.stdout"),
            Slurped(scratch + "/vindrel.stderr")};
}

// A game process in the background, killed at the end of the test at the latest.
class BackgroundGame {
  public:
    explicit BackgroundGame(const std::vector<std::string>& args) {
        pid_ = fork();
        if (pid_ == 0) {
            std::vector<char*> argv{const_cast<char*>(VINDREL.c_str())};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(126);
            execv(VINDREL.c_str(), argv.data());
            _exit(127);
        }
    }
    ~BackgroundGame() { Kill(); }
    pid_t pid() const { return pid_; }
    // Waits until `done` holds, up to `seconds`; false when the time ran out.
    template <class Done>
    static bool WaitFor(Done done, double seconds = 20) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }
    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
};

}  // namespace vindrel::test
