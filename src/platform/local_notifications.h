// LocalNotifications: reminders that the platform shows at a set time, on a channel the app
// registers, the way a phone's notification service does: register a channel, send a
// notification with a fire time, cancel every displayed and scheduled one, and tell which
// notification opened the app.
//
// Targets that cannot show a notification while the game is closed (desktop, headless, web)
// keep the scheduled set where support tools can read it (the SQLite store, browser storage);
// it survives the game's end, a crash included, until it is cancelled. Ids are never reused.
// Times are seconds since 1970-01-01 UTC, read from the device's clock. Main thread only.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vindrel {

// The channel's importance, on the phone's scale.
enum class NotificationImportance { None = 0, Low = 2, Default = 3, High = 4 };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
    bool canBypassDnd = false;
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
    std::vector<int64_t> vibrationPattern;  // milliseconds off, on, off...; empty: none
    int lockScreenVisibility = 0;           // 0 private, 1 public, -1 secret

    friend bool operator==(const NotificationChannel&, const NotificationChannel&) = default;
};

// One notification. Every option not named here (style, automatic cancel, group, repeat,
// colour, custom timestamp) is off.
struct Notification {
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    int64_t fireTime = 0;
    int number = 0;  // the count shown with it

    friend bool operator==(const Notification&, const Notification&) = default;
};

struct ScheduledNotification {
    int id = 0;
    std::string channelId;
    Notification notification;

    friend bool operator==(const ScheduledNotification&, const ScheduledNotification&) = default;
};

class LocalNotifications {
  public:
    virtual ~LocalNotifications() = default;

    // The device's current time, which fire times count from.
    virtual int64_t Now() const = 0;
    // Registers (or updates) a channel by its id.
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // Schedules `notification` on `channelId`; its new id (also when it could not be kept).
    virtual int SendNotification(const Notification& notification, std::string_view channelId) = 0;
    // Cancels every displayed and every scheduled notification of the app.
    virtual void CancelAllNotifications() = 0;
    // The notification whose tap opened the app, if it was opened by one.
    virtual std::optional<ScheduledNotification> GetLastNotificationIntent() = 0;

    // What is scheduled, by id; and the registered channels, by id.
    virtual std::vector<ScheduledNotification> Scheduled() const = 0;
    virtual std::vector<NotificationChannel> Channels() const = 0;
};

}  // namespace vindrel
