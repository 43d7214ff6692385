// Platform service: LocalNotifications for the desktop and headless targets, and nothing else.
//
// SqliteLocalNotifications: the scheduled notifications and their channels, kept in tables of
// their own in the saved store's database (folder/prefs.db, beside the prefs table):
//   notifications (id INTEGER PRIMARY KEY AUTOINCREMENT, channel, title, body, small_icon,
//                  large_icon, fire_time (Unix seconds), number)
//   notification_channels (id PRIMARY KEY, name, description, importance, bypass_dnd,
//                  show_badge, lights, vibration, vibration_pattern (comma list), visibility)
// These targets cannot show a notification while the game is closed, so the kept set is what a
// phone would show later: every change is committed at once (synchronous=FULL), so a crash
// between a pause and the next resume leaves the whole set, and `vindrel notifications list`
// reads it, also beside a running game (ReadOnly opens the file read-only).
//
// Open it after the saved store, which repairs or replaces a damaged file. When the database
// cannot be used the set is kept in memory for the run; a write that fails (disk full, the file
// locked too long) is reported and the next change writes the whole set again, so the file
// never keeps a set the game has replaced. The notification that opened the app is chosen by
// OpenFrom (the --from-notification option). Single-threaded: the engine's main thread owns it.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/memory_local_notifications.h"

struct sqlite3;

namespace vindrel {

class SqliteLocalNotifications final : public LocalNotifications {
  public:
    using Reporter = std::function<void(std::string_view)>;

    // Opens folder/prefs.db (created when missing) and reads the kept set. Null reporter:
    // stderr; null clock: the system clock.
    explicit SqliteLocalNotifications(std::string folder, Reporter report = {},
                                      MemoryLocalNotifications::WallClock now = {});
    ~SqliteLocalNotifications() override;
    SqliteLocalNotifications(const SqliteLocalNotifications&) = delete;
    SqliteLocalNotifications& operator=(const SqliteLocalNotifications&) = delete;

    // False when no database could be used: the set is kept in memory for this run.
    bool IsPersistent() const { return db_ != nullptr; }
    // Makes the kept notification `id` the one whose tap opened the app. False (reported)
    // when none has that id: the launch then counts as a plain one.
    bool OpenFrom(int id);

    int64_t Now() const override { return cache_.Now(); }
    void RegisterChannel(const NotificationChannel& channel) override;
    int SendNotification(const Notification& notification, std::string_view channelId) override;
    void CancelAllNotifications() override;
    std::optional<ScheduledNotification> GetLastNotificationIntent() override {
        return cache_.GetLastNotificationIntent();
    }
    std::vector<ScheduledNotification> Scheduled() const override { return cache_.Scheduled(); }
    std::vector<NotificationChannel> Channels() const override { return cache_.Channels(); }

    struct Snapshot {
        std::vector<ScheduledNotification> scheduled;
        std::vector<NotificationChannel> channels;
    };
    // The kept set of folder's store, read without changing anything (no file is created, no
    // table, no journal rolled back). An absent store or table reads as empty. False with the
    // reason when the store exists but cannot be read.
    static bool ReadOnly(const std::string& folder, Snapshot& out, std::string& error);

  private:
    bool Open(std::string& error);
    // Applies one change to the file (after the cache has it): `change` alone, or the whole
    // set when an earlier change did not reach the file.
    void Persist(const char* what, const std::function<bool(std::string&)>& change);
    bool WriteAll(std::string& error);
    void Report(const std::string& line) const;

    std::string path_;
    Reporter report_;
    sqlite3* db_ = nullptr;
    bool unsynced_ = false;  // the file lags behind the cache
    MemoryLocalNotifications cache_;
};

}  // namespace vindrel
