// PrefStore on SQLite for the desktop and headless targets; see sqlite_pref_store.h.
#include "backends/headless/sqlite_pref_store.h"

#include <sqlite3.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>
#include <thread>

#include "backends/headless/data_dir.h"
#include "platform/pref_repair.h"

namespace vindrel {

namespace {

// SQLite pairs these files with a database by name alone, so SetAside moves each under the same
// suffix as the renamed file.
constexpr const char* SIBLING_SUFFIXES[] = {"-journal", "-wal", "-shm"};

// With a handle the text describes the connection's latest failed call, so it must be taken before
// the handle is closed or used again. A busy file gives "database is locked (5)".
std::string Message(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return text + " (" + std::to_string(rc) + ")";
}

// Errors that say the file itself is bad, as opposed to the disk, locks or permissions.
bool IsContentError(int rc) {
    // Extended codes keep their primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and 267
    // & 0xff is 11, SQLITE_CORRUPT.
    const int primary = rc & 0xff;
    // SQLITE_ERROR belongs here because a prefs table without the expected columns fails with it
    // when the statements are prepared. Such a file counts as damaged although SQLite can read it.
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_ERROR ||
           primary == SQLITE_SCHEMA || primary == SQLITE_MISMATCH || primary == SQLITE_CONSTRAINT;
}

bool Exec(sqlite3* db, const char* sql, int* rc) {
    *rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    return *rc == SQLITE_OK;
}

// symlink_status looks at the link itself, so a link to a missing target still counts as present.
bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// The bytes of a column (text, or a blob's bytes); "" for NULL.
std::string ColumnText(sqlite3_stmt* row, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    // The length is asked for after the text, since the conversion to text can change it. Passing
    // it explicitly keeps bytes that follow an embedded NUL.
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, column))) : std::string();
}

// Compares with the same PrefTypeName strings that WritePending stores. An unknown name gives
// nullopt, which makes the whole row unreadable.
std::optional<PrefType> TypeNamed(std::string_view name) {
    for (PrefType t : {PrefType::Int, PrefType::Float, PrefType::String})
        if (PrefTypeName(t) == name) return t;
    return std::nullopt;
}

// A row (key, type, value) as the type its type column names. A value stored in another form
// (an edited row: the text '7' under type int) is read when its text is a clean number.
std::optional<PrefValue> ReadRow(sqlite3_stmt* row) {
    const std::optional<PrefType> type = TypeNamed(ColumnText(row, 1));
    // Must be read before ColumnText touches column 2: after SQLite converts a value, its reported
    // type is no longer defined.
    const int valueType = sqlite3_column_type(row, 2);
    if (!type || valueType == SQLITE_NULL) return std::nullopt;
    if (*type == PrefType::Int && valueType == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(row, 2);
        // SQLite integers have 64 bits. 3000000000 under type int is refused here, where a plain
        // cast would turn it into -1294967296.
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
        return PrefValue(static_cast<int>(v));
    }
    // The value column has no declared type, so SQLite keeps a whole number from another writer as
    // an integer; 3 under type float reads as 3.0.
    if (*type == PrefType::Float && (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER)) {
        const double v = sqlite3_column_double(row, 2);
        const float f = static_cast<float>(v);
        // 1e39 is finite as a double but not as a float, so it is refused. A stored infinity
        // passes, because v itself is not finite.
        if (std::isfinite(v) && !std::isfinite(f)) return std::nullopt;  // beyond a float's range
        return PrefValue(f);
    }
    // Non-finite floats are stored as text (SQLite turns a NaN REAL into NULL); strings may
    // come as blobs from other writers.
    return ParsePrefValueText(*type, ColumnText(row, 2));
}

// At most this many unreadable rows are reported one by one.
constexpr int REPORTED_ROWS = 5;

// For report lines only: control bytes become spaces so that a value cannot break the line, and 41
// bytes or more are cut to 40 plus "...". The copies kept in the store use the full text.
std::string Shortened(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    return text.size() > 40 ? text.substr(0, 40) + "..." : text;
}

}  // namespace

// Tries to open and load until it succeeds, the store proves hopeless or the wait runs out. Each
// early return leaves db_ null, and the object still works from memory. folder_ is declared before
// path_ in the class, so it is already set when path_ is built from it; the parameter has been
// moved from by then.
SqlitePrefStore::SqlitePrefStore(std::string folder, PrefErrorReporter reportError, OpenPolicy policy)
    : CachedPrefStore(std::move(reportError)),
      policy_(policy),
      folder_(std::move(folder)),
      path_((std::filesystem::path(folder_) / FILE_NAME).string()) {
    std::string error;
    if (!EnsureDirectory(folder_, &error)) {
        unavailableReason_ = "cannot create the data folder " + folder_ + ": " + error;
        Report("PrefStore: " + unavailableReason_ +
               "; progress is not being saved: this run's values are kept in memory");
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    // The pause doubles up to 2 seconds: 0.1, 0.2, 0.4, 0.8, 1.6, 2, 2, 2. If the attempts
    // themselves took no time, the default limit of 10 would end the retries at 9.1 seconds,
    // because another 2 would pass it.
    double delay = 0.1;
    bool announced = false;
    for (;;) {
        // Taken before the open, which may create the file itself; only a file that was there
        // beforehand is moved aside.
        const bool existed = Exists(path_);
        OpenResult result = OpenAndLoad(&error);
        if (result == OpenResult::Damaged && existed) {
            // Kept apart because SetAside reuses error for its own failure.
            const std::string reason = error;
            if (SetAside(&error)) {
                Report("PrefStore: " + path_ + " is damaged (" + reason + "); moved it to " + setAsidePath_ +
                       " and started a fresh store");
                result = OpenAndLoad(&error);
            } else {
                error = reason + "; moving it aside failed: " + error;
                // Unavailable rather than Damaged, so the loop tries the move again until the wait
                // runs out.
                result = OpenResult::Unavailable;
            }
        }
        if (result == OpenResult::Ok) break;
        const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Damaged at this point means that moving the file aside did not help or did not apply, so
        // waiting would change nothing. The time test counts the coming pause too, so a
        // startWaitSeconds of 0 gives exactly one attempt.
        if (result == OpenResult::Damaged || waited + delay > policy_.startWaitSeconds) {
            unavailableReason_ = "cannot use " + path_ + ": " + error;
            Report("PrefStore: " + unavailableReason_ +
                   "; progress is not being saved until it can be opened: this run's values are kept in "
                   "memory (start the game again once it is free and readable)");
            return;
        }
        if (!announced) {
            announced = true;
            Report("PrefStore: cannot open " + path_ + " for now (" + error +
                   "); progress is not being saved until it opens; retrying");
        }
        std::this_thread::sleep_for(std::chrono::duration<double>(delay));
        delay = std::min(delay * 2, 2.0);
    }
    if (announced) Report("PrefStore: " + path_ + " is open; progress is saved again");
    // SQLite falls back to a read-only connection when the file is write-protected, even though
    // writing was requested, so a successful open does not prove that saving works.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        Report("PrefStore: " + path_ +
               " is read-only for this user; progress is not being saved until it can be written");
    }
    CopyAsideUnreadable();
}

SqlitePrefStore::~SqlitePrefStore() {
    // Has to run before Close, which drops the handle and statements that WritePending uses. It
    // also has to happen in this destructor: once the base class destructor runs, virtual calls no
    // longer reach this class.
    Commit();
    Close();
}

// Used with the create flag by OpenAndLoad and without it by ReopenForWriting. It overwrites db_,
// upsert_ and remove_, so they must be null or saved elsewhere on entry. After a failure all three
// are null.
SqlitePrefStore::OpenResult SqlitePrefStore::Open(int flags, std::string* error) {
    const bool existed = Exists(path_);
    int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
    // The caller builds text with Message before this body runs, so it survives the Close below.
    // The code alone decides between Damaged and Unavailable, apart from the folder case.
    auto fail = [&](int code, std::string text) {
        *error = std::move(text);
        Close();
        if (IsContentError(code)) return OpenResult::Damaged;
        if ((code & 0xff) == SQLITE_CANTOPEN && existed) {
            std::error_code ec;
            // A folder in the file's place can never be a store; anything else (no permission,
            // a full or failing disk) may pass.
            if (std::filesystem::is_directory(path_, ec)) return OpenResult::Damaged;
            // SQLite only says that it cannot open the file; errno adds the cause, such as
            // "Permission denied".
            if (access(path_.c_str(), R_OK | W_OK) != 0) *error += std::string(": ") + std::strerror(errno);
        }
        return OpenResult::Unavailable;
    };
    if (rc != SQLITE_OK) return fail(rc, Message(db_, rc));
    sqlite3_busy_timeout(db_, policy_.busyTimeoutMs);
    // The first statements read the header, so a file that is not a database fails here.
    if (!Exec(db_, "PRAGMA journal_mode=DELETE", &rc) || !Exec(db_, "PRAGMA synchronous=FULL", &rc))
        return fail(rc, Message(db_, rc));
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return fail(rc, Message(db_, rc));
    std::string verdict;
    int rows = 0;
    // A sound database gives exactly one row, "ok". Otherwise each row names a problem; the first
    // is kept for the message and the rest are only counted.
    while ((rc = sqlite3_step(check)) == SQLITE_ROW)
        if (rows++ == 0) verdict = ColumnText(check, 0);
    sqlite3_finalize(check);
    if (rc != SQLITE_DONE) return fail(rc, Message(db_, rc));
    if (rows != 1 || verdict != "ok") return fail(SQLITE_CORRUPT, "integrity check failed: " + verdict);
    if (!Exec(db_,
              "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, "
              "value NOT NULL)",
              &rc))
        return fail(rc, Message(db_, rc));
    // Replacing depends on key being the primary key: a second write of a key removes its old row.
    // The parameters are bound by number in WritePending.
    rc = sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", -1,
                            &upsert_, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &remove_, nullptr);
    if (rc != SQLITE_OK) return fail(rc, Message(db_, rc));
    return OpenResult::Ok;
}

// Clears the results of an earlier attempt first, so the constructor can call it repeatedly
// without mixing rows from a damaged file with those of a fresh one.
SqlitePrefStore::OpenResult SqlitePrefStore::OpenAndLoad(std::string* error) {
    cache_.Clear();
    unreadable_.clear();
    const OpenResult opened = Open(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
    if (opened != OpenResult::Ok) return opened;
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &select, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(select)) == SQLITE_ROW) {
        // Reset so that the loop condition steps again. After the loop rc is SQLITE_DONE only if
        // all rows were read; otherwise it holds the error of the prepare or of the failing step.
        rc = SQLITE_OK;
        if (sqlite3_column_type(select, 0) == SQLITE_NULL) continue;  // no key the game could ask for
        const std::string key = ColumnText(select, 0);
        if (std::optional<PrefValue> value = ReadRow(select))
            cache_.Put(key, std::move(*value));
        else
            unreadable_.push_back({key, ColumnText(select, 1), ColumnText(select, 2)});
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) {
        *error = Message(db_, rc);
        Close();
        // Rows read before the failure are dropped, so a half-loaded store is never served as if
        // it were whole.
        cache_.Clear();
        return IsContentError(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
    }
    return OpenResult::Ok;
}

// Needs the loaded cache, because the copy's key is chosen by looking at the keys and values
// already there. The original row stays in the table until its key is next written or deleted.
void SqlitePrefStore::CopyAsideUnreadable() {
    if (unreadable_.empty()) return;
    int reported = 0;
    for (const UnreadableRow& row : unreadable_) {
        const std::string copy = UnreadableCopyKey(
            row.key, row.value, [this](const std::string& k) { return cache_.HasKey(k); },
            [this](const std::string& k) { return cache_.GetString(k); });
        // A copy key that is already present is left alone, so no new write is queued for it.
        if (!cache_.HasKey(copy)) SetString(copy, row.value);
        // The counter runs on past the limit: 8 unreadable rows give 5 separate lines and then "3
        // more".
        if (reported++ < REPORTED_ROWS)
            Report("PrefStore: the saved value of '" + Shortened(row.key) + "' in " + path_ +
                   " cannot be read as " + Shortened(row.type) + " ('" + Shortened(row.value) +
                   "'); it reads as unset, and a copy is kept under '" + Shortened(copy) + "'");
    }
    if (reported > REPORTED_ROWS)
        Report("PrefStore: " + std::to_string(reported - REPORTED_ROWS) + " more unreadable value(s) in " +
               path_ + " copied aside the same way");
    // Before anything writes the keys back; a copy that cannot be written yet stays pending and
    // goes in the same transaction as the first write of its key.
    Commit();
}

// Parks the old connection in locals while Open works on the members, then closes or restores it.
// The cache is not reloaded, so unsaved changes survive either way. Without the create flag, a
// file that has vanished is not replaced by an empty one.
bool SqlitePrefStore::ReopenForWriting() {
    sqlite3_stmt* oldUpsert = upsert_;
    sqlite3_stmt* oldRemove = remove_;
    sqlite3* old = db_;
    db_ = nullptr;
    upsert_ = remove_ = nullptr;
    std::string error;
    // Open can succeed and still yield a read-only connection, hence the second test.
    if (Open(SQLITE_OPEN_READWRITE, &error) == OpenResult::Ok && sqlite3_db_readonly(db_, "main") == 0) {
        sqlite3_finalize(oldUpsert);
        sqlite3_finalize(oldRemove);
        sqlite3_close_v2(old);
        Report("PrefStore: " + path_ + " can be written again; progress is saved again");
        return true;
    }
    // Drops a new connection that opened but is still read-only; after a failed Open there is
    // nothing left to close.
    Close();
    db_ = old;
    upsert_ = oldUpsert;
    remove_ = oldRemove;
    return false;
}

// Works on a connection of its own and touches no store object. The steps run in order, integrity,
// table, rows, and the first failure fills why. out is filled only at the very end, so it stays
// empty on failure, while unreadable may already hold some rows.
bool SqlitePrefStore::ReadOnly(const std::string& folder, std::vector<Entry>& out,
                               std::vector<std::string>& unreadable, std::string& error) {
    out.clear();
    unreadable.clear();
    const std::string path = (std::filesystem::path(folder) / FILE_NAME).string();
    if (!Exists(path)) return true;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    std::string why;
    if (rc != SQLITE_OK) {
        why = Message(db, rc);
        if (access(path.c_str(), R_OK) != 0) why += std::string(": ") + std::strerror(errno);
    } else {
        sqlite3_busy_timeout(db, OpenPolicy{}.busyTimeoutMs);
    }
    MemoryPrefStore values;
    // Runs one statement and hands each row to onRow. Once why is set, later calls return at once,
    // so the calls below need no checks between them.
    auto step = [&](const char* sql, const std::function<void(sqlite3_stmt*)>& onRow) {
        if (!why.empty()) return;
        sqlite3_stmt* stmt = nullptr;
        rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            onRow(stmt);
            rc = SQLITE_OK;
        }
        sqlite3_finalize(stmt);
        // The extended code is needed here to tell a leftover journal (SQLITE_READONLY_ROLLBACK)
        // from plain read-only trouble.
        if (rc != SQLITE_DONE) why = Message(db, sqlite3_extended_errcode(db));
    };
    std::string verdict;
    step("PRAGMA integrity_check", [&](sqlite3_stmt* s) {
        if (verdict.empty()) verdict = ColumnText(s, 0);
    });
    if (why.empty() && verdict != "ok") {
        why = "it is damaged (integrity check: " + Shortened(verdict) +
              "); the game moves it aside and starts a fresh store at its next start";
        rc = SQLITE_CORRUPT;
    }
    bool hasTable = false;
    // Asking the schema first makes a missing table an empty result instead of an error, for
    // example when the database holds only the notification tables.
    step("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'",
         [&](sqlite3_stmt*) { hasTable = true; });
    if (hasTable) {
        step("SELECT key, type, value FROM prefs", [&](sqlite3_stmt* s) {
            if (sqlite3_column_type(s, 0) == SQLITE_NULL) return;
            if (std::optional<PrefValue> v = ReadRow(s))
                values.Put(ColumnText(s, 0), std::move(*v));
            else
                unreadable.push_back(Shortened(ColumnText(s, 0)) + " (type " + Shortened(ColumnText(s, 1)) +
                                     "): " + Shortened(ColumnText(s, 2)));
        });
    }
    if (!why.empty()) {
        // Holds the extended code, read before the handle is closed. The rollback case is compared
        // whole, while the busy case is masked so that variants such as 261 count as SQLITE_BUSY
        // (5).
        const int primary = sqlite3_extended_errcode(db);
        error = "cannot read " + path + ": " + why;
        if (primary == SQLITE_READONLY_ROLLBACK)
            error += " (a game stopped in the middle of saving; starting the game once repairs it)";
        else if ((primary & 0xff) == SQLITE_BUSY)
            error += " (another program is writing it; try again)";
        sqlite3_close_v2(db);
        return false;
    }
    sqlite3_close_v2(db);
    out = values.List();
    return true;
}

// Called with the database closed, since a failed Open closes it.
bool SqlitePrefStore::SetAside(std::string* error) {
    const std::string base = path_ + ".corrupt-" + UtcStamp();
    std::string target = base;
    // A rename would replace an existing file, so a second move within the same stamp goes to
    // "-1", then "-2" and so on.
    for (int n = 1; Exists(target) && n < 1000; ++n) target = base + "-" + std::to_string(n);
    std::error_code ec;
    std::filesystem::rename(path_, target, ec);
    if (ec) {
        *error = ec.message();
        return false;
    }
    // A journal left beside the old file must go with it, or SQLite would replay it into the
    // fresh database.
    for (const char* suffix : SIBLING_SUFFIXES) {
        if (!Exists(path_ + suffix)) continue;
        std::filesystem::rename(path_ + suffix, target + suffix, ec);
        if (ec) {
            *error = "moving " + path_ + suffix + ": " + ec.message();
            return false;
        }
    }
    // Set only after the database and its companions have all moved, so SetAsidePath() stays empty
    // after a partial move.
    setAsidePath_ = target;
    return true;
}

// Writes all pending keys in one transaction and returns true only after COMMIT succeeds. Each
// false return reports its reason.
bool SqlitePrefStore::WritePending(const KeySet& pending) {
    if (!db_) {
        Report("PrefStore: " + std::to_string(pending.size()) +
               " change(s) not saved: " + unavailableReason_);
        return false;
    }
    if (sqlite3_db_readonly(db_, "main") == 1 && !ReopenForWriting()) {
        Report("PrefStore: " + std::to_string(pending.size()) + " change(s) not saved: " + path_ +
               " is read-only for this user; they stay pending");
        return false;
    }
    int rc = SQLITE_OK;
    std::string failure;
    // IMMEDIATE takes the write lock at the start, so a lock held by another program shows up
    // here, after the busy timeout, and not halfway through the rows.
    if (!Exec(db_, "BEGIN IMMEDIATE", &rc)) {
        failure = Message(db_, rc);
    } else {
        for (const std::string& key : pending) {
            // The pending set holds keys, not values: the cache supplies the latest value, and a
            // key missing from it means a delete. A key set and then removed before a commit
            // therefore costs one DELETE.
            const PrefValue* value = cache_.Find(key);
            sqlite3_stmt* stmt = value ? upsert_ : remove_;
            // SQLITE_STATIC makes SQLite use these bytes without copying them, so the key and the
            // cached value must stay unchanged until the bindings are cleared below.
            sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (value) {
                const std::string_view type = PrefTypeName(TypeOf(*value));
                sqlite3_bind_text(stmt, 2, type.data(), static_cast<int>(type.size()), SQLITE_STATIC);
                if (const int* i = std::get_if<int>(value)) {
                    sqlite3_bind_int(stmt, 3, *i);
                } else if (const float* f = std::get_if<float>(value)) {
                    if (std::isfinite(*f)) {
                        // Widening to double is exact: 0.1f is stored as about 0.10000000149, and
                        // ReadRow narrows it back to the same float.
                        sqlite3_bind_double(stmt, 3, *f);
                    } else {
                        const char* text = std::isnan(*f) ? "nan" : (*f > 0 ? "inf" : "-inf");
                        sqlite3_bind_text(stmt, 3, text, -1, SQLITE_STATIC);
                    }
                } else {
                    const std::string& s = std::get<std::string>(*value);
                    sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
                }
            }
            rc = sqlite3_step(stmt);
            // Done before rc is checked, so that after a failure the statement is also ready for
            // the next commit and holds no pointers into the cache.
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
            if (rc != SQLITE_DONE) {
                failure = Message(db_, rc);
                break;
            }
        }
        if (failure.empty() && !Exec(db_, "COMMIT", &rc)) failure = Message(db_, rc);
        // Some errors, such as a full disk, can make SQLite roll back by itself, and then
        // autocommit is on again. Otherwise the transaction is still open and would make the next
        // BEGIN fail.
        if (!failure.empty() && !sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK", &rc);
    }
    if (!failure.empty()) {
        Report("PrefStore: saving " + std::to_string(pending.size()) + " change(s) to " + path_ +
               " failed: " + failure + "; they stay pending");
        return false;
    }
    return true;
}

// Can be called repeatedly: finalizing null does nothing, and the members are nulled afterwards. A
// null db_ is also what IsPersistent() and WritePending test.
void SqlitePrefStore::Close() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(remove_);
    upsert_ = remove_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

}  // namespace vindrel
