// MemoryLocalNotifications: LocalNotifications held in memory only, for unit tests, as the
// stand-in where no lasting one can be used, and as the read cache of the lasting backends
// (SQLite, browser storage), which write every change through and keep this in step.
#pragma once
#include <algorithm>
#include <functional>
#include <map>

#include "platform/local_notifications.h"

namespace vindrel {

// Seconds since 1970-01-01 UTC by the system clock.
int64_t SystemUnixSeconds();

class MemoryLocalNotifications : public LocalNotifications {
  public:
    using WallClock = std::function<int64_t()>;
    // `now` null: the system clock.
    explicit MemoryLocalNotifications(WallClock now = {});

    int64_t Now() const override;
    void RegisterChannel(const NotificationChannel& channel) override;
    int SendNotification(const Notification& notification, std::string_view channelId) override;
    void CancelAllNotifications() override;
    std::optional<ScheduledNotification> GetLastNotificationIntent() override { return openedFrom_; }
    std::vector<ScheduledNotification> Scheduled() const override;
    std::vector<NotificationChannel> Channels() const override;

    // The notification whose tap opened the app (the launch's intent); none: a plain launch.
    void SetOpenedFrom(std::optional<ScheduledNotification> notification) {
        openedFrom_ = std::move(notification);
    }
    // The scheduled notification with `id`, or null.
    const ScheduledNotification* Find(int id) const;
    // Keeps a notification under its own id (one read back from storage); later ids follow it.
    void Insert(ScheduledNotification notification);
    // The id the next SendNotification takes; never one used before.
    int NextId() const { return nextId_; }
    void SetNextId(int id) { nextId_ = std::max(nextId_, id); }

  private:
    WallClock now_;
    std::map<std::string, NotificationChannel, std::less<>> channels_;
    std::map<int, ScheduledNotification> scheduled_;
    std::optional<ScheduledNotification> openedFrom_;
    int nextId_ = 1;
};

}  // namespace vindrel
