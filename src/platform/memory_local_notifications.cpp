/*
 * Keeps channels and scheduled notifications in maps ordered by id, so both listings come out
 * sorted. Sending takes the next id and hands the filled record to Insert, which also moves the id
 * counter on, so new and read-back notifications share one sequence. No code here acts on a fire
 * time: an entry stays until it is cancelled or replaced under its id.
 */
#include "platform/memory_local_notifications.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace vindrel {

int64_t SystemUnixSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

MemoryLocalNotifications::MemoryLocalNotifications(WallClock now) : now_(std::move(now)) {}

int64_t MemoryLocalNotifications::Now() const {
    return now_ ? now_() : SystemUnixSeconds();
}

void MemoryLocalNotifications::RegisterChannel(const NotificationChannel& channel) {
    channels_[channel.id] = channel;
}

int MemoryLocalNotifications::SendNotification(const Notification& notification, std::string_view channelId) {
    const int id = nextId_;
    Insert({id, std::string(channelId), notification});
    return id;
}

void MemoryLocalNotifications::CancelAllNotifications() {
    // nextId_ is left as it is, so numbering goes on after a cancel.
    scheduled_.clear();
}

std::vector<ScheduledNotification> MemoryLocalNotifications::Scheduled() const {
    std::vector<ScheduledNotification> out;
    for (const auto& [id, n] : scheduled_) out.push_back(n);
    return out;
}

std::vector<NotificationChannel> MemoryLocalNotifications::Channels() const {
    std::vector<NotificationChannel> out;
    for (const auto& [id, c] : channels_) out.push_back(c);
    return out;
}

const ScheduledNotification* MemoryLocalNotifications::Find(int id) const {
    auto it = scheduled_.find(id);
    return it == scheduled_.end() ? nullptr : &it->second;
}

void MemoryLocalNotifications::Insert(ScheduledNotification notification) {
    // Inserting id 7 while nextId_ is 3 makes it 8; inserting id 2 leaves it. The largest int is
    // skipped because adding 1 would overflow.
    if (notification.id < std::numeric_limits<int>::max()) nextId_ = std::max(nextId_, notification.id + 1);
    scheduled_[notification.id] = std::move(notification);
}

}  // namespace vindrel
