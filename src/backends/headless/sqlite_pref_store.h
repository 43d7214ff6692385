// Platform service: PrefStore for the desktop and headless targets, and nothing else.
//
// SqlitePrefStore: the saved store of the desktop and headless targets, one SQLite database
// "prefs.db" in a data folder (table prefs: key TEXT PRIMARY KEY, type, value).
//
// Every row is loaded into memory at open; reads are served from there, so they see writes
// at once. Writes go to memory and into a pending set that a commit writes in one
// transaction. The database runs with a rollback journal and synchronous=FULL: a commit has
// reached the disk when it returns, a crash at any moment leaves either the old or the new
// state, and a closed store is one self-contained file that support tools can copy or open.
//
// Commits happen on Save(), on OnApplicationPause(true), in Tick once FLUSH_DELAY_SECONDS
// have passed since the first unsaved write was seen, and in the destructor. A failed commit
// keeps its writes pending, reports the error and says so in Save()'s result.
//
// Only a file that is really damaged (not a SQLite file, failing its integrity check, a
// folder in its place) is renamed to "prefs.db.corrupt-<UTC timestamp>" (with its journal)
// and a fresh one starts. A store that is there but cannot be used for now (locked by another
// program past the busy timeout, not readable or writable for this user, an I/O error) is
// never moved: the constructor retries with back-off for SqliteOpenPolicy::startWaitSeconds, saying
// that progress is not being saved until it opens; after that the run keeps its values in
// memory (IsPersistent() false) and every save reports why nothing was saved. A file opened
// read-only is reopened for writing at each later commit, so fixing its permissions during a
// run lets that run save. Rows that cannot be read are copied aside under "<KEY>.unreadable"
// at open (pref_repair.h). Single-threaded: the engine's main thread owns it.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/cached_pref_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace vindrel {

// How patient the store is with a database it cannot use for now.
struct SqliteOpenPolicy {
    int busyTimeoutMs = 2000;      // one attempt's wait for another connection's lock
    double startWaitSeconds = 10;  // how long a locked or unreadable store is retried at open
};

class SqlitePrefStore final : public CachedPrefStore {
  public:
    static constexpr const char* FILE_NAME = "prefs.db";

    using OpenPolicy = SqliteOpenPolicy;

    // Opens or creates folder/prefs.db (creating the folder). Null reporter: stderr.
    explicit SqlitePrefStore(std::string folder, PrefErrorReporter reportError = {}, OpenPolicy policy = {});
    // Commits what is still pending.
    ~SqlitePrefStore() override;
    SqlitePrefStore(const SqlitePrefStore&) = delete;
    SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

    // False when no database could be used: this run's writes are kept in memory only.
    bool IsPersistent() const { return db_ != nullptr; }
    const std::string& Path() const { return path_; }
    // Where a damaged database was moved at open (empty when none was).
    const std::string& SetAsidePath() const { return setAsidePath_; }

    // The rows of folder's store, read without changing anything (no file or table is made,
    // nothing is moved aside, no journal is rolled back). Rows that cannot be read are named in
    // `unreadable` ("KEY (type TYPE): TEXT"). An absent store reads as empty. False with the
    // reason when the store exists but cannot be read (damaged, locked, not permitted).
    static bool ReadOnly(const std::string& folder, std::vector<Entry>& out,
                         std::vector<std::string>& unreadable, std::string& error);

  private:
    enum class OpenResult { Ok, Damaged, Unavailable };
    OpenResult OpenAndLoad(std::string* error);
    OpenResult Open(int flags, std::string* error);
    bool ReopenForWriting();
    void CopyAsideUnreadable();
    bool SetAside(std::string* error);
    bool WritePending(const KeySet& pending) override;
    void Close();

    OpenPolicy policy_;
    std::string folder_;
    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    std::string setAsidePath_;
    std::string unavailableReason_;
    struct UnreadableRow {
        std::string key, type, value;
    };
    std::vector<UnreadableRow> unreadable_;  // found by the last load
};

}  // namespace vindrel
