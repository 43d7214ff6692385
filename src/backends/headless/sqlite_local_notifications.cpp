// LocalNotifications in the SQLite store for the desktop and headless targets; see
// sqlite_local_notifications.h.
#include "backends/headless/sqlite_local_notifications.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <limits>
#include <system_error>

#include "backends/headless/data_dir.h"

namespace vindrel {

namespace {

// Keeps reminders and channels in an in-memory cache and mirrors its changes into two SQLite
// tables. The constructor opens the database and loads the cache from it. RegisterChannel,
// SendNotification and CancelAllNotifications change the cache first, then pass Persist the one
// matching write. When a write fails, unsynced_ is set, and the next change or the destructor has
// WriteAll rewrite both tables from the cache. If the database cannot be used, db_ is null and the
// cache works alone. ReadOnly stands apart: it reads the tables over its own connection.
constexpr int LOCK_WAIT_MS = 2000;
constexpr const char* FILE_NAME = "prefs.db";  // the saved store's file (SqlitePrefStore::FILE_NAME)

// AUTOINCREMENT has SQLite record the highest id used in sqlite_sequence, which Open reads and
// WriteAll maintains.
constexpr const char* CREATE_SQL =
    "CREATE TABLE IF NOT EXISTS notifications (id INTEGER PRIMARY KEY AUTOINCREMENT, channel TEXT NOT NULL, "
    "title TEXT NOT NULL, body TEXT NOT NULL, small_icon TEXT NOT NULL, large_icon TEXT NOT NULL, "
    "fire_time INTEGER NOT NULL, number INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS notification_channels (id TEXT PRIMARY KEY NOT NULL, name TEXT NOT NULL, "
    "description TEXT NOT NULL, importance INTEGER NOT NULL, bypass_dnd INTEGER NOT NULL, "
    "show_badge INTEGER NOT NULL, lights INTEGER NOT NULL, vibration INTEGER NOT NULL, "
    "vibration_pattern TEXT NOT NULL, visibility INTEGER NOT NULL)";
// ReadNotification fetches these columns by index, from 0 for id to 7 for number, so the order
// here must match it.
constexpr const char* SELECT_NOTIFICATIONS =
    "SELECT id, channel, title, body, small_icon, large_icon, fire_time, number FROM notifications ORDER BY "
    "id";
// ReadChannel depends on this order in the same way, from 0 for id to 9 for visibility.
constexpr const char* SELECT_CHANNELS =
    "SELECT id, name, description, importance, bypass_dnd, show_badge, lights, vibration, vibration_pattern, "
    "visibility FROM notification_channels ORDER BY id";
// The id is written explicitly because the cache assigns it. A duplicate id makes the insert fail
// rather than replace a row.
constexpr const char* INSERT_NOTIFICATION =
    "INSERT INTO notifications (id, channel, title, body, small_icon, large_icon, fire_time, number) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)";
// Registering a channel again replaces the row with the same id, so new settings take effect
// without a second row.
constexpr const char* UPSERT_CHANNEL =
    "INSERT OR REPLACE INTO notification_channels (id, name, description, importance, bypass_dnd, "
    "show_badge, "
    "lights, vibration, vibration_pattern, visibility) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)";

std::string SqlMessage(sqlite3* db, int rc) {
    // The connection has the more specific message; without one, only the general text for the
    // code is left.
    return std::string(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)) + " (" + std::to_string(rc) + ")";
}

// One prepared statement, finalized on every path.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        // A failed prepare leaves stmt_ null, which sqlite3_finalize accepts, so the destructor
        // needs no check.
        rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    // A copy would finalize the same statement twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok(std::string& error) const {
        if (rc_ == SQLITE_OK) return true;
        error = SqlMessage(db_, rc_);
        return false;
    }
    void Text(int i, std::string_view s) {
        // Parameter numbers start at 1. SQLITE_TRANSIENT makes SQLite copy the bytes, which
        // UpsertChannel needs: the string from PatternText is gone before Run.
        sqlite3_bind_text(stmt_, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    void Int(int i, int64_t v) { sqlite3_bind_int64(stmt_, i, v); }
    // One step of a statement without rows.
    bool Run(std::string& error) {
        const int rc = sqlite3_step(stmt_);
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        if (rc == SQLITE_DONE) return true;
        error = SqlMessage(db_, rc);
        return false;
    }
    int Step() { return sqlite3_step(stmt_); }
    sqlite3_stmt* get() const { return stmt_; }

  private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    int rc_;
};

bool Exec(sqlite3* db, const char* sql, std::string& error) {
    // sqlite3_exec runs the statements of a text in turn and stops at the first error, so
    // CREATE_SQL and the pair of DELETEs can each be passed as one string.
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    error = SqlMessage(db, rc);
    return false;
}

std::string TextAt(sqlite3_stmt* row, int column) {
    // The text is fetched before its length because fetching may convert the value, and the byte
    // count must describe the converted form. An SQL NULL gives a null pointer, read as an empty
    // string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, column))) : std::string();
}

bool IsInt(sqlite3_stmt* row, int column) {
    // A column's declared type is only a preference in SQLite, so an INTEGER column can still hold
    // text; the type has to be checked value by value.
    return sqlite3_column_type(row, column) == SQLITE_INTEGER;
}

std::optional<int> IntAt(sqlite3_stmt* row, int column) {
    if (!IsInt(row, column)) return std::nullopt;
    const sqlite3_int64 v = sqlite3_column_int64(row, column);
    // A value such as 3000000000 is refused instead of being cut down to a different int.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(v);
}

std::optional<ScheduledNotification> ReadNotification(sqlite3_stmt* row) {
    std::optional<int> id = IntAt(row, 0), number = IntAt(row, 7);
    // The fire time is checked for its type only, since it is kept as 64 bits; id and number must
    // also fit an int.
    if (!id || !number || !IsInt(row, 6) || *id <= 0) return std::nullopt;
    for (int c = 1; c <= 5; ++c)
        if (sqlite3_column_type(row, c) != SQLITE_TEXT) return std::nullopt;
    ScheduledNotification n;
    n.id = *id;
    n.channelId = TextAt(row, 1);
    // These values go in by position: title, text, small icon, large icon, fire time, number. They
    // depend on the field order of Notification.
    n.notification = {
        TextAt(row, 2), TextAt(row, 3), TextAt(row, 4), TextAt(row, 5), sqlite3_column_int64(row, 6),
        *number};
    return n;
}

// The pattern 0, 250, 500 is stored as "0,250,500" and an empty one as empty text; ParsePattern
// reads both back.
std::string PatternText(const std::vector<int64_t>& pattern) {
    std::string out;
    for (int64_t ms : pattern) out += (out.empty() ? "" : ",") + std::to_string(ms);
    return out;
}

std::optional<std::vector<int64_t>> ParsePattern(const std::string& text) {
    std::vector<int64_t> out;
    size_t at = 0;
    while (at < text.size()) {
        size_t comma = text.find(',', at);
        const std::string part = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        char* end = nullptr;
        const long long v = std::strtoll(part.c_str(), &end, 10);
        // strtoll accepts an empty part as 0 with nothing left over, so emptiness is tested
        // separately: "0,,5" is refused, as are "0,x" and "0,-5".
        if (part.empty() || *end != '\0' || v < 0) return std::nullopt;
        out.push_back(v);
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    return out;
}

// Types are checked first because SQLite would otherwise convert silently, reading text such as
// "abc" as 0. One bad column drops the whole channel.
std::optional<NotificationChannel> ReadChannel(sqlite3_stmt* row) {
    for (int c : {0, 1, 2, 8})
        if (sqlite3_column_type(row, c) != SQLITE_TEXT) return std::nullopt;
    std::optional<int> importance = IntAt(row, 3), visibility = IntAt(row, 9);
    std::optional<std::vector<int64_t>> pattern = ParsePattern(TextAt(row, 8));
    if (!importance || !visibility || !pattern) return std::nullopt;
    for (int c = 4; c <= 7; ++c)
        if (!IsInt(row, c)) return std::nullopt;
    NotificationChannel ch;
    ch.id = TextAt(row, 0);
    ch.name = TextAt(row, 1);
    ch.description = TextAt(row, 2);
    ch.importance = static_cast<NotificationImportance>(*importance);
    ch.canBypassDnd = sqlite3_column_int(row, 4) != 0;
    ch.canShowBadge = sqlite3_column_int(row, 5) != 0;
    ch.enableLights = sqlite3_column_int(row, 6) != 0;
    ch.enableVibration = sqlite3_column_int(row, 7) != 0;
    ch.vibrationPattern = std::move(*pattern);
    ch.lockScreenVisibility = *visibility;
    return ch;
}

// Reads both tables; rows that do not read as ours are counted in `skipped`.
bool ReadTables(sqlite3* db, SqliteLocalNotifications::Snapshot& out, int& skipped, std::string& error) {
    out = {};
    skipped = 0;
    // The first pass reads the notifications, the second the channels.
    for (bool channels : {false, true}) {
        Statement select(db, channels ? SELECT_CHANNELS : SELECT_NOTIFICATIONS);
        if (!select.Ok(error)) return false;
        int rc;
        while ((rc = select.Step()) == SQLITE_ROW) {
            if (channels) {
                if (std::optional<NotificationChannel> c = ReadChannel(select.get()))
                    out.channels.push_back(std::move(*c));
                else
                    ++skipped;
            } else if (std::optional<ScheduledNotification> n = ReadNotification(select.get())) {
                out.scheduled.push_back(std::move(*n));
            } else {
                ++skipped;
            }
        }
        // The loop also ends on errors such as a locked database, so only SQLITE_DONE counts as
        // the end of the table. Rows read before an error stay in `out`.
        if (rc != SQLITE_DONE) {
            error = SqlMessage(db, rc);
            return false;
        }
    }
    return true;
}

bool InsertNotification(sqlite3* db, const ScheduledNotification& n, std::string& error) {
    Statement insert(db, INSERT_NOTIFICATION);
    if (!insert.Ok(error)) return false;
    insert.Int(1, n.id);
    insert.Text(2, n.channelId);
    insert.Text(3, n.notification.title);
    insert.Text(4, n.notification.text);
    insert.Text(5, n.notification.smallIcon);
    insert.Text(6, n.notification.largeIcon);
    insert.Int(7, n.notification.fireTime);
    insert.Int(8, n.notification.number);
    return insert.Run(error);
}

bool UpsertChannel(sqlite3* db, const NotificationChannel& c, std::string& error) {
    Statement upsert(db, UPSERT_CHANNEL);
    if (!upsert.Ok(error)) return false;
    upsert.Text(1, c.id);
    upsert.Text(2, c.name);
    upsert.Text(3, c.description);
    upsert.Int(4, static_cast<int>(c.importance));
    upsert.Int(5, c.canBypassDnd);
    upsert.Int(6, c.canShowBadge);
    upsert.Int(7, c.enableLights);
    upsert.Int(8, c.enableVibration);
    upsert.Text(9, PatternText(c.vibrationPattern));
    upsert.Int(10, c.lockScreenVisibility);
    return upsert.Run(error);
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    // The error_code form does not throw; a path that cannot be examined counts as missing.
    return std::filesystem::exists(path, ec);
}

}  // namespace

SqliteLocalNotifications::SqliteLocalNotifications(std::string folder, Reporter report,
                                                   MemoryLocalNotifications::WallClock now)
    : path_((std::filesystem::path(folder) / FILE_NAME).string()),
      report_(std::move(report)),
      cache_(std::move(now)) {
    std::string error;
    // Open can fail with a handle already made, so it is closed here. The null db_ then turns
    // Persist into a no-op while the cache goes on serving calls.
    if (!EnsureDirectory(folder, &error) || !Open(error)) {
        if (db_) sqlite3_close_v2(db_);
        db_ = nullptr;
        Report("notifications: cannot use " + path_ + ": " + error +
               "; reminders are kept in memory for this run");
    }
}

SqliteLocalNotifications::~SqliteLocalNotifications() {
    // The last chance to save what an earlier write could not. Open also sets unsynced_ after
    // skipping rows, so closing without any change rewrites the tables without them.
    if (db_ && unsynced_) {
        std::string error;
        if (!WriteAll(error))
            Report("notifications: the reminders could not be saved to " + path_ + ": " + error);
    }
    if (db_) sqlite3_close_v2(db_);
}

void SqliteLocalNotifications::Report(const std::string& line) const {
    if (report_)
        report_(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

bool SqliteLocalNotifications::Open(std::string& error) {
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        error = SqlMessage(db_, rc);
        return false;
    }
    // While another connection holds the lock, SQLite keeps trying for up to two seconds before it
    // reports the database as busy.
    sqlite3_busy_timeout(db_, LOCK_WAIT_MS);
    if (!Exec(db_, "PRAGMA synchronous=FULL", error) || !Exec(db_, CREATE_SQL, error)) return false;
    Snapshot kept;
    int skipped = 0;
    if (!ReadTables(db_, kept, skipped, error)) return false;
    // Loading goes straight to the cache and not through this class's own methods, which would
    // write each entry back.
    for (const NotificationChannel& c : kept.channels) cache_.RegisterChannel(c);
    for (ScheduledNotification& n : kept.scheduled) cache_.Insert(std::move(n));
    // Ids of cancelled notifications are not used again either.
    Statement sequence(db_, "SELECT seq FROM sqlite_sequence WHERE name = 'notifications'");
    // The row does not exist before the first insert, and failing to read it does not fail Open:
    // the cache then keeps the next id it has.
    if (sequence.Ok(error) && sequence.Step() == SQLITE_ROW && IsInt(sequence.get(), 0)) {
        const sqlite3_int64 seq = sqlite3_column_int64(sequence.get(), 0);
        // A sequence of 41 makes 42 the next id. The largest int is left out because adding 1
        // would overflow.
        if (seq > 0 && seq < std::numeric_limits<int>::max()) cache_.SetNextId(static_cast<int>(seq) + 1);
    }
    if (skipped > 0) {
        Report("notifications: ignoring " + std::to_string(skipped) + " unreadable row(s) in " + path_);
        unsynced_ = true;  // the next change rewrites the tables without them
    }
    return true;
}

void SqliteLocalNotifications::Persist(const char* what, const std::function<bool(std::string&)>& change) {
    if (!db_) return;
    std::string error;
    // A single write is enough only while the tables match the cache. Otherwise the whole set is
    // written, which includes this change because callers update the cache first.
    const bool ok = unsynced_ ? WriteAll(error) : change(error);
    if (ok) {
        unsynced_ = false;
        return;
    }
    unsynced_ = true;
    Report(std::string("notifications: ") + what + " was not saved to " + path_ + ": " + error +
           "; the next change writes the whole set");
}

bool SqliteLocalNotifications::WriteAll(std::string& error) {
    // IMMEDIATE takes the write lock at once, so any wait for another writer happens before rows
    // are deleted. The transaction keeps the old set if a later step fails.
    if (!Exec(db_, "BEGIN IMMEDIATE", error)) return false;
    bool ok = Exec(db_, "DELETE FROM notifications; DELETE FROM notification_channels", error);
    // After the first failure the remaining writes are skipped, so `error` keeps the message of
    // the first cause.
    for (const NotificationChannel& c : cache_.Channels()) ok = ok && UpsertChannel(db_, c, error);
    for (const ScheduledNotification& n : cache_.Scheduled()) ok = ok && InsertNotification(db_, n, error);
    // Keeps the id sequence past every id handed out, even when the set is empty now.
    if (ok && cache_.NextId() > 1) {
        // The update raises a row that exists and the insert adds one that does not, so running
        // both covers either case. With a next id of 8 both bind 7, and max() keeps a higher
        // stored value.
        Statement update(db_, "UPDATE sqlite_sequence SET seq = max(seq, ?1) WHERE name = 'notifications'");
        Statement insert(
            db_,
            "INSERT INTO sqlite_sequence (name, seq) SELECT 'notifications', ?1 WHERE NOT EXISTS "
            "(SELECT 1 FROM sqlite_sequence WHERE name = 'notifications')");
        ok = update.Ok(error) && insert.Ok(error);
        for (Statement* s : {&update, &insert}) {
            s->Int(1, cache_.NextId() - 1);
            ok = ok && s->Run(error);
        }
    }
    std::string ignored;
    if (ok && Exec(db_, "COMMIT", error)) return true;
    // Some errors make SQLite roll back by itself; autocommit is then on again and another
    // ROLLBACK would fail. Its message goes to `ignored` so the real cause survives.
    if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK", ignored);
    return false;
}

void SqliteLocalNotifications::RegisterChannel(const NotificationChannel& channel) {
    cache_.RegisterChannel(channel);
    Persist("the channel", [&](std::string& error) { return UpsertChannel(db_, channel, error); });
}

int SqliteLocalNotifications::SendNotification(const Notification& notification, std::string_view channelId) {
    const int id = cache_.SendNotification(notification, channelId);
    // The row is built from the cache's own entry, which carries the id just assigned.
    Persist("a reminder",
            [&](std::string& error) { return InsertNotification(db_, *cache_.Find(id), error); });
    return id;
}

// Channels stay registered, and deleting the rows leaves sqlite_sequence alone, so old ids are not
// used again.
void SqliteLocalNotifications::CancelAllNotifications() {
    cache_.CancelAllNotifications();
    Persist("cancelling the reminders",
            [&](std::string& error) { return Exec(db_, "DELETE FROM notifications", error); });
}

bool SqliteLocalNotifications::OpenFrom(int id) {
    const ScheduledNotification* n = cache_.Find(id);
    if (!n) {
        Report("notifications: no reminder " + std::to_string(id) + " in " + path_ +
               "; the game starts as a plain launch");
        // Clears what an earlier call may have set, so an unknown id does not leave the previous
        // reminder as the opened one.
        cache_.SetOpenedFrom(std::nullopt);
        return false;
    }
    cache_.SetOpenedFrom(*n);
    return true;
}

bool SqliteLocalNotifications::ReadOnly(const std::string& folder, Snapshot& out, std::string& error) {
    out = {};
    const std::string path = (std::filesystem::path(folder) / FILE_NAME).string();
    // No file means nothing was saved yet: that is a success with an empty snapshot, whereas
    // opening it read-only would fail.
    if (!FileExists(path)) return true;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        error = "cannot open " + path + ": " + SqlMessage(db, rc);
        // A failed open can still leave a handle, which has to be closed.
        sqlite3_close_v2(db);
        return false;
    }
    sqlite3_busy_timeout(db, LOCK_WAIT_MS);
    bool ok = true;
    std::string why;
    {
        // A store from before the reminders were kept has no tables for them yet.
        Statement tables(db,
                         "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                         "('notifications', 'notification_channels')");
        ok = tables.Ok(why) && tables.Step() == SQLITE_ROW;
        // A failed prepare has already filled `why`; a failed step gives only a code, so its
        // message is fetched here.
        if (!ok && why.empty()) why = SqlMessage(db, sqlite3_extended_errcode(db));
        int skipped = 0;
        // With fewer than both tables the snapshot stays empty and the call succeeds. The count of
        // skipped rows is not passed on.
        if (ok && sqlite3_column_int(tables.get(), 0) == 2) ok = ReadTables(db, out, skipped, why);
    }
    if (!ok) {
        error = "cannot read " + path + ": " + why;
        // A journal left by a write that never finished can only be rolled back by a writer.
        if (sqlite3_extended_errcode(db) == SQLITE_READONLY_ROLLBACK)
            error += " (a game stopped in the middle of saving; starting the game once repairs it)";
    }
    // Closed only after the error details were read from the connection and the block above
    // finalized its statement.
    sqlite3_close_v2(db);
    return ok;
}

}  // namespace vindrel
