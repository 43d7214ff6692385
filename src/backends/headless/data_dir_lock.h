// No platform service: the advisory lock that lets one game process at a time use a data folder.
//
// DataDirLock holds an exclusive flock() on "<folder>/prefs.lock" for as long as it lives. The
// kernel drops it when the process ends in any way (SIGKILL included), so a crashed game never
// leaves the folder locked. The file holds the holder's process id, for the message the next
// process shows. Tools that only read the store do not take it, so they work beside a game.
#pragma once
#include <memory>
#include <string>

namespace vindrel {

class DataDirLock {
  public:
    static constexpr const char* FILE_NAME = "prefs.lock";
    enum class Outcome { Held, HeldByOther, Unavailable };

    // Takes the lock of `folder` (which must exist). Held: returns the lock. HeldByOther: null,
    // `error` names the other process. Unavailable: null, `error` says why the lock file could
    // not be used (a read-only folder); the caller decides whether to go on without it.
    static std::unique_ptr<DataDirLock> Acquire(const std::string& folder, Outcome& outcome,
                                                std::string& error);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

  private:
    explicit DataDirLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace vindrel
