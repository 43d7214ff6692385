/*
 * Schedules local reminders when the app is paused and recognises a launch that came from one of
 * them. Start prepares the texts and the channel, then looks at the launch intent; each pause
 * change first clears what is scheduled, and a real pause goes on to check the remote settings and
 * call DoNotification once per entry of _timeList. Platform access goes through Service(), which
 * may return null, so its callers test the result.
 */
#include "game/notify/notification_manager.h"

#include <limits>

#include <fmt/format.h>

#include "engine/log.h"
#include "engine/services.h"
#include "engine/world.h"
#include "game/config/remote_config_data_store.h"
#include "game/foundation/count_from_notification.h"
#include "game/notify/firebase_event_sender.h"
#include "game/stage/feedback.h"

namespace vindrel {

namespace {

// Upper limit for the minutes a reminder may come early; at 60 the minute part becomes 0, so the
// 12-hour reminder fires after 11 hours.
constexpr int MAX_MINUTES_EARLY = 60;

}  // namespace

NotificationChannel NotificationManager::Channel() const {
    NotificationChannel c;
    c.id = _channelId;
    c.name = "regularly push";
    c.description = "Notification is pushed regularly";
    c.importance = NotificationImportance::High;
    c.lockScreenVisibility = 0;  // private
    return c;
}

LocalNotifications* NotificationManager::Service() {
    LocalNotifications* service = world().services().notifications;
    if (!service && !warnedNoService_) {
        warnedNoService_ = true;
        LogWarning("NotificationManager: this platform has no local notifications; no reminder is scheduled");
    }
    return service;
}

// Appends without clearing, so each further call adds another eight texts; the language is picked
// at the time of the call.
void NotificationManager::FillContents() {
    if (GlobalConfig::IsLocaleJP()) {
        _contents.insert(_contents.end(), {_push1_JP, _push2_JP, _push3_JP, _push4_JP, _push5_JP, _push6_JP,
                                           _push7_JP, _push8_JP});
    } else {
        _contents.insert(_contents.end(), {_push1, _push2, _push3, _push4, _push5, _push6, _push7, _push8});
    }
}

void NotificationManager::Start() {
    FillContents();
    if (LocalNotifications* service = Service()) service->RegisterChannel(Channel());
    world().DontDestroyOnLoad(gameObject());
    // Once per run: the manager is kept across scene loads, so this is the game scene's first start.
    SendEventOnOpenFromNotificationIfNeed();
}

void NotificationManager::OnApplicationPause(bool pause) {
    // Comes before the return so that resuming clears the reminders too, and a repeated pause does
    // not stack a second set.
    CancelAllNotification();
    if (!pause) return;
    // Covers a pause that arrives before Start has filled the texts.
    if (_contents.size() < _timeList.size()) FillContents();
    const RemoteConfigDataStore& config = RemoteConfigDataStore::InstanceOrDefaults(world());
    std::vector<int> numbers = config.PushTextNumberList.Value;
    // An empty list counts as invalid, which also keeps the modulo below from dividing by zero.
    // One bad number rejects the whole list, and n >= 1 is tested before the cast so that a
    // negative cannot wrap to a huge index.
    bool inRange = !numbers.empty();
    for (int n : numbers) inRange = inRange && n >= 1 && size_t(n) <= _contents.size();
    if (!inRange) {
        std::string listed;
        for (int n : numbers) listed += (listed.empty() ? "" : ",") + std::to_string(n);
        LogError("NotificationManager: PushTextNumberList [" + listed +
                 "] names a text that does not exist; the built-in order is used");
        // The defaults are not checked again, so they must be non-empty and name existing texts.
        numbers = RemoteConfigDataStore::Defaults().PushTextNumberList.Value;
    }
    int early = config.PushTimeDecreasing.Value;
    if (early < 0 || early > MAX_MINUTES_EARLY) {
        early = RemoteConfigDataStore::Defaults().PushTimeDecreasing.Value;
        LogError(fmt::format("NotificationManager: PushTimeDecreasing {} is not 0 to 60 minutes; {} is used",
                             config.PushTimeDecreasing.Value, early));
    }
    for (size_t i = 0; i < _timeList.size(); ++i) {
        const NotificationContent& text = _contents[size_t(numbers[i % numbers.size()] - 1)];
        // One hour is taken off and given back as 60 - early minutes: 12 hours with early 15
        // becomes 11 h 45 min. Text numbers start at 1 and repeat when the list is short, so 3,1
        // gives texts 3, 1, 3, 1 and so on.
        DoNotification(_timeList[i] - 1, 60 - early, text.Title, text.Body);
        Log("push: " + std::to_string(_timeList[i]));
    }
}

void NotificationManager::DoNotification(int afterHour, int afterMinute, std::string_view title,
                                         std::string_view body) {
    Log("DoNotification");
    Log("DoNotification on Android");
    LocalNotifications* service = Service();
    if (!service) return;
    Notification n;
    n.title = std::string(title);
    n.text = std::string(body);
    n.smallIcon = SMALL_ICON;
    n.largeIcon = LARGE_ICON;
    n.number = 1;
    const int64_t now = service->Now();
    // Fire times are in seconds. For 24 hours and early 0 the arguments are 23 and 60: 86400
    // seconds normally, 23 in debug mode.
    n.fireTime = forDebug ? now + int64_t(afterHour) + afterMinute - 60
                          : now + int64_t(afterHour) * 3600 + int64_t(afterMinute) * 60;
    service->SendNotification(n, _channelId);
    Log("DoNotification End");
}

void NotificationManager::CancelAllNotification() {
    if (LocalNotifications* service = Service()) service->CancelAllNotifications();
}

bool NotificationManager::SendEventOnOpenFromNotificationIfNeed() {
    LocalNotifications* service = Service();
    std::optional<ScheduledNotification> intent =
        service ? service->GetLastNotificationIntent() : std::nullopt;
    if (!intent || intent->channelId != _channelId) {
        Log("Not Open From Notification");
        return false;
    }
    Log("Open From Notification");
    const int before = CountFromNotification::Value;
    // Stays at the largest int instead of overflowing, which would be undefined behaviour.
    const int count = before < std::numeric_limits<int>::max() ? before + 1 : before;
    // Stored before the sender is looked up, so an opening counts even when no sender exists.
    CountFromNotification::Value = count;
    if (FirebaseEventSender* sender = FirebaseEventSender::Instance(world()))
        sender->PostEventOnReturnFromPush(count);
    return true;
}

}  // namespace vindrel
