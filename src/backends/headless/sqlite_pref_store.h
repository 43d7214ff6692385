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
// A database that cannot be opened, is not a SQLite file or fails its integrity check is
// renamed to "prefs.db.corrupt-<UTC timestamp>" (with its journal) and a fresh one starts.
// When even that is impossible (folder missing and not creatable, locked, read-only), the
// store keeps working in memory for the run and every save reports that nothing was saved.
// Single-threaded: the engine's main thread owns it.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/cached_pref_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace vindrel {

class SqlitePrefStore final : public CachedPrefStore {
  public:
    static constexpr const char* FILE_NAME = "prefs.db";

    // Opens or creates folder/prefs.db (creating the folder). Null reporter: stderr.
    explicit SqlitePrefStore(std::string folder, PrefErrorReporter reportError = {});
    // Commits what is still pending.
    ~SqlitePrefStore() override;
    SqlitePrefStore(const SqlitePrefStore&) = delete;
    SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

    // False when no database could be used: this run's writes are kept in memory only.
    bool IsPersistent() const { return db_ != nullptr; }
    const std::string& Path() const { return path_; }
    // Where an unusable database was moved at open (empty when none was).
    const std::string& SetAsidePath() const { return setAsidePath_; }

  private:
    enum class OpenResult { Ok, Unusable, Unavailable };
    OpenResult OpenAndLoad(std::string* error);
    bool SetAside(std::string* error);
    bool WritePending(const KeySet& pending) override;
    void Close();

    std::string folder_;
    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    std::string setAsidePath_;
    std::string unavailableReason_;
};

}  // namespace vindrel
