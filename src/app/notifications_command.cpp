/*
 * Reads a snapshot of the kept notifications and channels and prints one of the two as
 * tab-separated rows. The arguments are checked in full before the store is opened. Rows go to
 * stdout and messages to stderr, so the output can be piped.
 */
#include "app/notifications_command.h"

#include <cstdio>
#include <ctime>
#include <string_view>
#include <vector>

#include "app/tool_text.h"
#include "backends/headless/data_dir.h"
#include "backends/headless/sqlite_local_notifications.h"

namespace vindrel {

namespace {

constexpr int LIST_FAILED = 1;
constexpr int LIST_USAGE = 2;

constexpr const char* NOTIFICATIONS_USAGE =
    "usage: vindrel notifications [--data-dir DIR] list\n"
    "       vindrel notifications [--data-dir DIR] channels\n";

int NotificationsUsage(const std::string& message) {
    std::fprintf(stderr, "vindrel notifications: %s\n%s", message.c_str(), NOTIFICATIONS_USAGE);
    return LIST_USAGE;
}

// Packs the channel's settings into one field of name=value pairs. The vibration times are joined
// by commas, as in 0,250,100, and an empty pattern reads "none".
std::string Properties(const NotificationChannel& c) {
    std::string pattern;
    for (int64_t ms : c.vibrationPattern) pattern += (pattern.empty() ? "" : ",") + std::to_string(ms);
    return "importance=" + std::to_string(static_cast<int>(c.importance)) +
           " bypassDnd=" + std::to_string(c.canBypassDnd) + " badge=" + std::to_string(c.canShowBadge) +
           " lights=" + std::to_string(c.enableLights) + " vibration=" + std::to_string(c.enableVibration) +
           " pattern=" + (pattern.empty() ? "none" : pattern) +
           " lockScreenVisibility=" + std::to_string(c.lockScreenVisibility);
}

}  // namespace

std::string LocalTimeText(int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    char text[64] = {};
    // Falls back to the bare number of seconds when the time cannot be broken into a date, such as
    // a year too large for std::tm, or when strftime yields nothing.
    if (!localtime_r(&t, &local) || !std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S %z", &local))
        return std::to_string(unixSeconds);
    return text;
}

int RunNotificationsCommand(int argc, char** argv) {
    std::string dataDir;
    std::vector<std::string> words;
    // Options may stand before or after the command word. Help returns as soon as it is reached,
    // so arguments after it are not checked.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--data-dir") {
            if (i + 1 >= argc) return NotificationsUsage("--data-dir needs a value");
            dataDir = argv[++i];
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(NOTIFICATIONS_USAGE, stdout);
            // Words with a single dash, such as -x, are not caught here; they fall through to the
            // command words and are rejected below.
            return 0;
        } else if (arg.size() > 1 && arg.rfind("--", 0) == 0) {
            return NotificationsUsage("unknown option " + arg);
        } else {
            words.push_back(arg);
        }
    }
    if (words.size() != 1 || (words[0] != "list" && words[0] != "channels"))
        return NotificationsUsage(words.empty() ? "missing command" : "unknown command " + words[0]);

    SqliteLocalNotifications::Snapshot kept;
    std::string error;
    // An empty folder name means the default folder, the same as leaving the option out.
    if (!SqliteLocalNotifications::ReadOnly(dataDir.empty() ? DefaultDataDir() : dataDir, kept, error)) {
        std::fprintf(stderr, "vindrel notifications: %s\n", error.c_str());
        return LIST_FAILED;
    }
    if (words[0] == "list") {
        // Rows keep the order of the snapshot, as nothing is sorted here. The stored texts go
        // through OneLineField because a row is one line with tabs between its fields.
        for (const ScheduledNotification& n : kept.scheduled)
            std::printf("%d\t%s\t%s\t%s\t%s\n", n.id, LocalTimeText(n.notification.fireTime).c_str(),
                        OneLineField(n.channelId).c_str(), OneLineField(n.notification.title).c_str(),
                        OneLineField(n.notification.text).c_str());
    } else {
        for (const NotificationChannel& c : kept.channels)
            std::printf("%s\t%s\t%s\t%s\n", OneLineField(c.id).c_str(), OneLineField(c.name).c_str(),
                        OneLineField(c.description).c_str(), Properties(c).c_str());
    }
    return 0;
}

}  // namespace vindrel
