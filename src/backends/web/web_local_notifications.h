// Platform service: LocalNotifications for the web target, and nothing else.
//
// WebLocalNotifications: the scheduled reminders and their channels, kept in the browser's
// localStorage under one key (STORAGE_KEY) as one JSON document:
//   {"format": 1, "nextId": 9,
//    "channels": [{"id", "name", "description", "importance", "bypassDnd", "badge", "lights",
//                  "vibration", "pattern": [ms...], "visibility"}],
//    "scheduled": [{"id", "channel", "title", "body", "smallIcon", "largeIcon", "fireTime", "number"}]}
// A page cannot show a notification once it is closed, so the kept set is what a phone would
// show later; every change writes the whole document with one setItem, so the set survives
// the page's end at any moment. A document that cannot be read is copied aside
// ("<key>.corrupt-<UTC timestamp>") and a fresh set starts; without usable storage the set is
// kept in memory for the run. The reminder whose tap opened the page is chosen by OpenFrom
// (the page's ?from-notification=ID). Single-threaded: the page's main thread owns it.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/memory_local_notifications.h"

namespace vindrel::web {

class WebLocalNotifications final : public LocalNotifications {
  public:
    static constexpr const char* STORAGE_KEY = "vindrel.notifications";
    using Reporter = std::function<void(std::string_view)>;

    explicit WebLocalNotifications(Reporter report = {}, std::string storageKey = STORAGE_KEY);

    bool IsPersistent() const { return available_; }
    // Makes the kept reminder `id` the one whose tap opened the page; false (reported) when
    // none has that id.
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

    // The document of a set, and back (false when `text` is not one; bad entries are skipped
    // and counted in `skipped`).
    static std::string Encode(const MemoryLocalNotifications& set);
    static bool Decode(std::string_view text, MemoryLocalNotifications& out, int& skipped,
                       std::string& error);

  private:
    void Load();
    void Write(const char* what);
    void Report(const std::string& line) const;

    Reporter report_;
    std::string storageKey_;
    bool available_ = false;
    MemoryLocalNotifications cache_;
};

}  // namespace vindrel::web
