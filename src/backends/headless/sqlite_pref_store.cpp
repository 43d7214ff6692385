// PrefStore on SQLite for the desktop and headless targets; see sqlite_pref_store.h.
#include "backends/headless/sqlite_pref_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <system_error>

#include "backends/headless/data_dir.h"

namespace vindrel {

namespace {

constexpr int BUSY_TIMEOUT_MS = 2000;
constexpr const char* SIBLING_SUFFIXES[] = {"-journal", "-wal", "-shm"};

std::string Message(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return text + " (" + std::to_string(rc) + ")";
}

// Errors that say the file itself is bad, as opposed to the disk, locks or permissions.
bool IsContentError(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_ERROR ||
           primary == SQLITE_SCHEMA || primary == SQLITE_MISMATCH || primary == SQLITE_CONSTRAINT;
}

bool Exec(sqlite3* db, const char* sql, int* rc) {
    *rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    return *rc == SQLITE_OK;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

std::optional<PrefValue> ReadRow(sqlite3_stmt* row) {
    const auto* typeText = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
    const std::string_view type = typeText ? typeText : "";
    const int valueType = sqlite3_column_type(row, 2);
    if (type == "int" && valueType == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(row, 2);
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
            return PrefValue(static_cast<int>(v));
        }
    } else if (type == "float" && (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER)) {
        return PrefValue(static_cast<float>(sqlite3_column_double(row, 2)));
    } else if (type == "float" && valueType == SQLITE_TEXT) {
        // Non-finite floats are stored as text (SQLite turns a NaN REAL into NULL).
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
        char* end = nullptr;
        const float v = std::strtof(text, &end);
        if (end != text && *end == '\0' && !std::isfinite(v)) return PrefValue(v);
    } else if (type == "string" && valueType == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
        return PrefValue(std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, 2))));
    }
    return std::nullopt;
}

}  // namespace

SqlitePrefStore::SqlitePrefStore(std::string folder, PrefErrorReporter reportError)
    : CachedPrefStore(std::move(reportError)),
      folder_(std::move(folder)),
      path_((std::filesystem::path(folder_) / FILE_NAME).string()) {
    std::string error;
    if (!EnsureDirectory(folder_, &error)) {
        unavailableReason_ = "cannot create the data folder " + folder_ + ": " + error;
        Report("PrefStore: " + unavailableReason_ + "; saved values are kept in memory for this run");
        return;
    }
    const bool existed = Exists(path_);
    OpenResult result = OpenAndLoad(&error);
    if (result == OpenResult::Unusable && existed) {
        const std::string reason = error;
        if (SetAside(&error)) {
            Report("PrefStore: " + path_ + " is unusable (" + reason + "); moved it to " + setAsidePath_ +
                   " and started a fresh store");
            result = OpenAndLoad(&error);
        } else {
            error = reason + "; moving it aside failed: " + error;
            result = OpenResult::Unavailable;
        }
    }
    if (result != OpenResult::Ok) {
        unavailableReason_ = "cannot use " + path_ + ": " + error;
        Report("PrefStore: " + unavailableReason_ + "; saved values are kept in memory for this run");
        return;
    }
    if (sqlite3_db_readonly(db_, "main") == 1) {
        Report("PrefStore: " + path_ + " is read-only; changes will not be saved");
    }
}

SqlitePrefStore::~SqlitePrefStore() {
    Commit();
    Close();
}

SqlitePrefStore::OpenResult SqlitePrefStore::OpenAndLoad(std::string* error) {
    cache_.Clear();
    const bool existed = Exists(path_);
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code, std::string text) {
        *error = std::move(text);
        Close();
        cache_.Clear();
        if (IsContentError(code)) return OpenResult::Unusable;
        // An existing file that SQLite cannot open at all (a folder, no permission) is unusable.
        if ((code & 0xff) == SQLITE_CANTOPEN && existed) return OpenResult::Unusable;
        return OpenResult::Unavailable;
    };
    if (rc != SQLITE_OK) return fail(rc, Message(db_, rc));
    sqlite3_busy_timeout(db_, BUSY_TIMEOUT_MS);
    // The first statements read the header, so a file that is not a database fails here.
    if (!Exec(db_, "PRAGMA journal_mode=DELETE", &rc) || !Exec(db_, "PRAGMA synchronous=FULL", &rc)) {
        return fail(rc, Message(db_, rc));
    }

    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return fail(rc, Message(db_, rc));
    std::string verdict;
    int rows = 0;
    while ((rc = sqlite3_step(check)) == SQLITE_ROW) {
        if (rows++ == 0) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
            verdict = text ? text : "";
        }
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_DONE) return fail(rc, Message(db_, rc));
    if (rows != 1 || verdict != "ok") return fail(SQLITE_CORRUPT, "integrity check failed: " + verdict);

    if (!Exec(db_,
              "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, "
              "value NOT NULL)",
              &rc)) {
        return fail(rc, Message(db_, rc));
    }

    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &select, nullptr);
    if (rc != SQLITE_OK) return fail(rc, Message(db_, rc));
    int skipped = 0;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        std::optional<PrefValue> value = key ? ReadRow(select) : std::nullopt;
        if (!value) {
            // Written by something else; the game's next write of the key replaces it.
            if (skipped++ < 5)
                Report(std::string("PrefStore: ignoring unreadable row for key '") + (key ? key : "(null)") +
                       "' in " + path_);
            continue;
        }
        cache_.Put(key, std::move(*value));
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) return fail(rc, Message(db_, rc));

    rc = sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", -1,
                            &upsert_, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &remove_, nullptr);
    if (rc != SQLITE_OK) return fail(rc, Message(db_, rc));
    return OpenResult::Ok;
}

bool SqlitePrefStore::SetAside(std::string* error) {
    const std::string base = path_ + ".corrupt-" + UtcStamp();
    std::string target = base;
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
    setAsidePath_ = target;
    return true;
}

bool SqlitePrefStore::WritePending(const KeySet& pending) {
    if (!db_) {
        Report("PrefStore: " + std::to_string(pending.size()) +
               " change(s) not saved: " + unavailableReason_);
        return false;
    }
    int rc = SQLITE_OK;
    std::string failure;
    if (!Exec(db_, "BEGIN IMMEDIATE", &rc)) {
        failure = Message(db_, rc);
    } else {
        for (const std::string& key : pending) {
            const PrefValue* value = cache_.Find(key);
            sqlite3_stmt* stmt = value ? upsert_ : remove_;
            sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (value) {
                const std::string_view type = PrefTypeName(TypeOf(*value));
                sqlite3_bind_text(stmt, 2, type.data(), static_cast<int>(type.size()), SQLITE_STATIC);
                if (const int* i = std::get_if<int>(value)) {
                    sqlite3_bind_int(stmt, 3, *i);
                } else if (const float* f = std::get_if<float>(value)) {
                    if (std::isfinite(*f)) {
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
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
            if (rc != SQLITE_DONE) {
                failure = Message(db_, rc);
                break;
            }
        }
        if (failure.empty() && !Exec(db_, "COMMIT", &rc)) failure = Message(db_, rc);
        if (!failure.empty() && !sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK", &rc);
    }
    if (!failure.empty()) {
        Report("PrefStore: saving " + std::to_string(pending.size()) + " change(s) to " + path_ +
               " failed: " + failure + "; they stay pending");
        return false;
    }
    return true;
}

void SqlitePrefStore::Close() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(remove_);
    upsert_ = remove_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

}  // namespace vindrel
