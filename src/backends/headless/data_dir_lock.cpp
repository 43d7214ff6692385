// The data folder's advisory lock; see data_dir_lock.h.
#include "backends/headless/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace vindrel {

namespace {

// The process id written by the holder, or "" when the file holds none (yet).
std::string HolderPid(int fd) {
    char text[32] = {};
    const ssize_t n = pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return "";
    std::string_view pid(text, size_t(n));
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.remove_suffix(1);
    for (char c : pid)
        if (c < '0' || c > '9') return "";
    return std::string(pid);
}

}  // namespace

std::unique_ptr<DataDirLock> DataDirLock::Acquire(const std::string& folder, Outcome& outcome,
                                                  std::string& error) {
    const std::string path = (std::filesystem::path(folder) / FILE_NAME).string();
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        outcome = Outcome::Unavailable;
        error = "cannot open " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        if (why == EWOULDBLOCK) {
            outcome = Outcome::HeldByOther;
            const std::string pid = HolderPid(fd);
            error =
                "the game is already running on " + folder + (pid.empty() ? "" : " (process " + pid + ")");
        } else {
            outcome = Outcome::Unavailable;
            error = "cannot lock " + path + ": " + std::strerror(why);
        }
        close(fd);
        return nullptr;
    }
    // Only the holder writes its id, so a reader that sees a half-written id is a rare, harmless race.
    const std::string pid = std::to_string(getpid()) + "\n";
    if (ftruncate(fd, 0) != 0 || pwrite(fd, pid.data(), pid.size(), 0) != ssize_t(pid.size())) {
        // The id is only for messages; the lock itself is held.
    }
    outcome = Outcome::Held;
    return std::unique_ptr<DataDirLock>(new DataDirLock(fd));
}

DataDirLock::~DataDirLock() {
    close(fd_);  // releases the lock; the file stays, empty locks are harmless
}

}  // namespace vindrel
