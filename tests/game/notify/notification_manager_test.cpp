// The reminders: what a pause schedules, what a resume cancels, and the check at start for an
// opening from a reminder, over an in-memory notification service with a fixed clock.
#include "game/notify/notification_manager.h"

#include "game/config/remote_config_data_store.h"
#include "game/foundation/count_from_notification.h"
#include "game/notify/firebase_event_sender.h"
#include "platform/memory_local_notifications.h"
#include "support/game_fixture.h"

namespace vindrel {
namespace {

using Strings = std::vector<std::string>;
constexpr int64_t NOW = 1'700'000'000;
constexpr int64_t MINUTE = 60, HOUR = 3600;

struct NotificationManagerTest : test::GameFixture {
    // The members are complete before this body runs, so the service can be handed over here. A
    // test that wants another service, or none, swaps the pointer before it calls Start.
    NotificationManagerTest() { world.services().notifications = &service; }
    // The manager (and what it uses) in a scene, started.
    void Start(bool withConfig = true) {
        if (withConfig) config = &world.CreateObject("Config").AddComponent<RemoteConfigDataStore>();
        sender = &world.CreateObject("Firebase").AddComponent<FirebaseEventSender>();
        manager = &world.CreateObject("NotificationManager").AddComponent<NotificationManager>();
        runner.Frame();
    }
    // A frame follows the pause, and likewise the resume below, so the service is inspected only
    // after the manager has had its turn.
    void Pause() {
        runner.Pause();
        runner.Frame();
    }
    void Resume() {
        runner.Resume();
        runner.Frame();
    }
    // Each scheduled reminder as "delay|title|body", the delay as "11h54m" from NOW.
    Strings Schedule() const {
        Strings out;
        for (const ScheduledNotification& n : service.Scheduled()) {
            const int64_t after = n.notification.fireTime - NOW;
            // The operators work from left to right: 42840 seconds give 11 hours, the remainder
            // 3240 gives 54 minutes, and nothing is left over, so the seconds are omitted.
            out.push_back(std::to_string(after / HOUR) + "h" + std::to_string(after % HOUR / MINUTE) + "m" +
                          (after % MINUTE ? std::to_string(after % MINUTE) + "s" : "") + "|" +
                          n.notification.title + "|" + n.notification.text);
        }
        return out;
    }
    // Counts the texts from 1, as the configured order does, and reads them from the manager, so
    // Start must have run first.
    std::string Text(int n) const {
        const NotificationManager::NotificationContent* texts[] = {
            &manager->_push1, &manager->_push2, &manager->_push3, &manager->_push4,
            &manager->_push5, &manager->_push6, &manager->_push7, &manager->_push8};
        return texts[n - 1]->Title + "|" + texts[n - 1]->Body;
    }

    MemoryLocalNotifications service{[] { return NOW; }};
    RemoteConfigDataStore* config = nullptr;
    FirebaseEventSender* sender = nullptr;
    NotificationManager* manager = nullptr;
};

// The reminders aim at 12 and 24 hours and then at each further day up to 168 hours, each 6
// minutes early. The built-in order names seven texts, so the eighth reminder wraps round to text
// 1 and text 8 stays unused.
TEST_F(NotificationManagerTest, APauseSchedulesEightRemindersFromHalfADayToAWeek) {
    Start();
    Pause();
    EXPECT_EQ(Schedule(), (Strings{"11h54m|" + Text(1), "23h54m|" + Text(2), "47h54m|" + Text(3),
                                   "71h54m|" + Text(4), "95h54m|" + Text(5), "119h54m|" + Text(6),
                                   "143h54m|" + Text(7), "167h54m|" + Text(1)}));
    for (const ScheduledNotification& n : service.Scheduled()) {
        EXPECT_EQ(n.channelId, "regularly");
        EXPECT_EQ(n.notification.smallIcon, "icon_s");
        EXPECT_EQ(n.notification.largeIcon, "icon_l");
        EXPECT_EQ(n.notification.number, 1);
    }
    EXPECT_EQ(runner.log().Count("DoNotification End"), 8);
    // The log names the full hour, 168, while the reminder itself is due after 167h54m.
    EXPECT_EQ(runner.log().Count("push: 168"), 1);
    // The Chinese texts, as the player reads them (a variation selector after the marks).
    EXPECT_EQ(manager->_push1.Title, "【很多人过不了这关❗\xEF\xB8\x8F😫】");
    EXPECT_EQ(manager->_push1.Body, "你能用画笔帮助她吗❓❤\xEF\xB8\x8F");
}

TEST_F(NotificationManagerTest, EveryExclamationAndHeartCarriesTheEmojiSelector) {
    Start();
    const NotificationManager& m = *manager;
    for (const auto* c : {&m._push1, &m._push2, &m._push3, &m._push4, &m._push5, &m._push6, &m._push7,
                          &m._push8, &m._push1_JP, &m._push2_JP, &m._push3_JP, &m._push4_JP, &m._push5_JP,
                          &m._push6_JP, &m._push7_JP, &m._push8_JP}) {
        for (const std::string& text : {c->Title, c->Body}) {
            for (const std::string mark : {"❗", "❤"}) {
                // Looks at the three bytes after each mark, which must be the UTF-8 form of the
                // variation selector U+FE0F. Going on from at + 1 lands inside the mark's own
                // bytes, which is harmless because a whole mark cannot match there.
                for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1))
                    EXPECT_EQ(text.substr(at + mark.size(), 3), "\xEF\xB8\x8F") << text;
            }
        }
    }
}

// The two pauses in a row matter most: the second must replace the first schedule and leave 8
// reminders, not 16. The last resume finds nothing to cancel and must cope with that.
TEST_F(NotificationManagerTest, ResumeCancelsEverythingAndPausesNeverAddUp) {
    Start();
    struct Step {
        bool pause;
        size_t scheduled;
    } steps[] = {{true, 8}, {false, 0}, {true, 8}, {true, 8}, {false, 0}, {false, 0}};
    for (const Step& s : steps) {
        s.pause ? Pause() : Resume();
        EXPECT_EQ(service.Scheduled().size(), s.scheduled) << (s.pause ? "pause" : "resume");
    }
}

// Text numbers run from 1 to 8 and a short order is repeated, so {3, 1} alternates. The minutes
// may be 0 to 60, both included: 60 moves the first reminder from 12h to 11h. One bad number
// discards the whole order, but order and minutes fall back separately: {2} with 61 keeps text 2
// and uses the built-in 6 minutes.
TEST_F(NotificationManagerTest, TheRemoteOrderAndMinutesShapeTheSchedule) {
    struct Case {
        std::vector<int> order;
        int early;
        std::vector<int> texts;
        std::string first, second;
        bool logged;
    } cases[] = {
        {{3, 1}, 6, {3, 1, 3, 1, 3, 1, 3, 1}, "11h54m", "23h54m", false},
        {{1, 2, 3, 4, 5, 6, 7, 8}, 0, {1, 2, 3, 4, 5, 6, 7, 8}, "12h0m", "24h0m", false},
        {{8}, 60, {8, 8, 8, 8, 8, 8, 8, 8}, "11h0m", "23h0m", false},
        // Out of range: the built-in order and minutes, with an error line.
        {{0, 2}, 6, {1, 2, 3, 4, 5, 6, 7, 1}, "11h54m", "23h54m", true},
        {{9}, 6, {1, 2, 3, 4, 5, 6, 7, 1}, "11h54m", "23h54m", true},
        {{}, 6, {1, 2, 3, 4, 5, 6, 7, 1}, "11h54m", "23h54m", true},
        {{2}, 61, {2, 2, 2, 2, 2, 2, 2, 2}, "11h54m", "23h54m", true},
        {{2}, -5, {2, 2, 2, 2, 2, 2, 2, 2}, "11h54m", "23h54m", true},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.order) + " early " + std::to_string(c.early));
        // The values change while the manager is already running, so each pause has to read them
        // afresh.
        config->PushTextNumberList.Value = c.order;
        config->PushTimeDecreasing.Value = c.early;
        runner.log().Clear();
        Pause();
        Strings schedule = Schedule();
        // The checks below index into the schedule, so a wrong size has to stop the test here.
        ASSERT_EQ(schedule.size(), 8u);
        for (size_t i = 0; i < 8; ++i)
            EXPECT_EQ(schedule[i].substr(schedule[i].find('|') + 1), Text(c.texts[i]));
        EXPECT_EQ(schedule[0].substr(0, schedule[0].find('|')), c.first);
        EXPECT_EQ(schedule[1].substr(0, schedule[1].find('|')), c.second);
        bool errors = false;
        for (const LogCapture::Line& l : runner.log().Lines()) errors = errors || l.level == LogLevel::Error;
        EXPECT_EQ(errors, c.logged);
        Resume();
    }
}

TEST_F(NotificationManagerTest, ForDebugCountsTheDelaysInSeconds) {
    Start();
    // Set after the start, so the switch has to be read when the pause schedules.
    manager->forDebug = true;
    Pause();
    Strings schedule = Schedule();
    ASSERT_EQ(schedule.size(), 8u);
    // afterHour + afterMinute - 60 seconds: 11 + 54 - 60, then 23 + 54 - 60, ... 167 + 54 - 60.
    EXPECT_EQ(schedule[0].substr(0, schedule[0].find('|')), "0h0m5s");
    EXPECT_EQ(schedule[1].substr(0, schedule[1].find('|')), "0h0m17s");
    // The last delay is 167 + 54 - 60 = 161 seconds, shown as 2 minutes and 41 seconds.
    EXPECT_EQ(schedule[7].substr(0, schedule[7].find('|')), "0h2m41s");
}

TEST_F(NotificationManagerTest, StartRegistersTheReminderChannel) {
    Start();
    NotificationChannel expected;
    expected.id = "regularly";
    expected.name = "regularly push";
    expected.description = "Notification is pushed regularly";
    expected.importance = NotificationImportance::High;
    expected.lockScreenVisibility = 0;
    // Comparing whole lists also rules out a second channel.
    EXPECT_EQ(service.Channels(), std::vector<NotificationChannel>{expected});
    // Pins the number behind the enum, since Android itself uses 4 for high importance.
    EXPECT_EQ(static_cast<int>(expected.importance), 4);
}

// Only a reminder from the manager's own channel counts as an opening; one from another channel is
// treated like a plain launch. The count goes on rising past ten, but the event stops there: a
// stored 9 becomes 10 and is reported, a stored 10 becomes 11 and is not.
TEST_F(NotificationManagerTest, AnOpeningFromOurReminderIsCountedAndReported) {
    struct Case {
        std::optional<std::string> channel;  // the tapped reminder's channel; none: a plain launch
        int countBefore;
        bool fromReminder;
        int countAfter;
        Strings composed;
        const char* line;
    } cases[] = {
        {std::nullopt, 0, false, 0, {}, "Not Open From Notification"},
        {"promotions", 0, false, 0, {}, "Not Open From Notification"},
        {"regularly", 0, true, 1, {"from_push_1"}, "Open From Notification"},
        {"regularly", 9, true, 10, {"from_push_10"}, "Open From Notification"},
        {"regularly", 10, true, 11, {}, "Open From Notification"},  // counted beyond the tenth, not reported
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel.value_or("plain launch") + " after " + std::to_string(c.countBefore));
        MemoryLocalNotifications launch{[] { return NOW; }};
        if (c.channel) launch.SetOpenedFrom(ScheduledNotification{4, *c.channel, {"t", "b", "", "", NOW, 1}});
        // The opening has to be in place before Start, because the manager looks for it while
        // starting.
        world.services().notifications = &launch;
        prefs.SetInt("CountFromNotification", c.countBefore);
        runner.log().Clear();
        Start(false);  // the check runs once, at start
        EXPECT_EQ(prefs.GetInt("CountFromNotification"), c.countAfter);
        EXPECT_EQ(sender->ComposedEvents(), c.composed);
        EXPECT_EQ(runner.log().Count(c.line), 1);
        // This second call is made only for its return value. The count, the events and the log
        // are checked before it, so they show what the start alone did.
        EXPECT_EQ(manager->SendEventOnOpenFromNotificationIfNeed(), c.fromReminder);
        // The next launch.
        world.Destroy(manager->gameObject());
        world.Destroy(sender->gameObject());
        runner.Frame();
        // The launch service ends with this row, so the world must not keep pointing at it.
        world.services().notifications = &service;
    }
}

// Start, pause and resume all have to get by without a service. The notice comes once for the
// whole run and not on each pause, and the check at start reports a plain launch.
TEST_F(NotificationManagerTest, WithoutANotificationServiceNothingIsScheduledAndItSaysSoOnce) {
    world.services().notifications = nullptr;
    Start();
    Pause();
    Resume();
    EXPECT_EQ(runner.log().Count(
                  "NotificationManager: this platform has no local notifications; no reminder is scheduled"),
              1);
    EXPECT_TRUE(runner.log().Contains("Not Open From Notification"));
}

}  // namespace
}  // namespace vindrel
