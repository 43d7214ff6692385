// LocalNotifications in localStorage for the web target; see web_local_notifications.h.
#include "backends/web/web_local_notifications.h"

#include <cstdio>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>

#include "backends/web/web_storage.h"

namespace vindrel::web {

namespace {

// Holds reminders and their channels in an in-memory set, cache_, and mirrors that set to one
// browser storage entry. Construction runs Load, which passes the stored text through Decode and
// its two entry readers. After that a change goes into cache_ first, and Write then encodes the
// whole of cache_ back to storage. Load also sets available_, which decides whether Write does
// anything at all. Encode stamps the document with this format number, and Decode refuses a
// document with another.
constexpr int NOTIFICATIONS_FORMAT = 1;
using json = nlohmann::json;

// Reads the number as 64-bit before comparing, because get<int>() would silently narrow a value
// such as 3000000000. A fraction, even 1.0, is not an integer to the JSON library and is refused.
bool IsInt(const json& v) {
    return v.is_number_integer() && v.get<int64_t>() >= std::numeric_limits<int>::min() &&
           v.get<int64_t>() <= std::numeric_limits<int>::max();
}

// Checks the type of a field before reading it, so the get calls further down do not throw on a
// wrong one. The result is a complete channel or nothing: no default stands in for a missing
// field.
std::optional<NotificationChannel> ChannelOf(const json& e) {
    if (!e.is_object()) return std::nullopt;
    // The contains test has to come first: operator[] on a const json object is undefined for a
    // missing key.
    for (const char* k : {"id", "name", "description"})
        if (!e.contains(k) || !e[k].is_string()) return std::nullopt;
    for (const char* k : {"importance", "visibility"})
        if (!e.contains(k) || !IsInt(e[k])) return std::nullopt;
    for (const char* k : {"bypassDnd", "badge", "lights", "vibration"})
        if (!e.contains(k) || !e[k].is_boolean()) return std::nullopt;
    if (!e.contains("pattern") || !e["pattern"].is_array()) return std::nullopt;
    NotificationChannel c;
    for (const json& ms : e["pattern"]) {
        // One bad duration, such as -5 or "200", drops the whole channel rather than leaving a
        // pattern with a step missing. An empty array passes and gives an empty pattern.
        if (!ms.is_number_integer() || ms.get<int64_t>() < 0) return std::nullopt;
        c.vibrationPattern.push_back(ms.get<int64_t>());
    }
    c.id = e["id"].get<std::string>();
    c.name = e["name"].get<std::string>();
    c.description = e["description"].get<std::string>();
    c.importance = static_cast<NotificationImportance>(e["importance"].get<int>());
    c.canBypassDnd = e["bypassDnd"].get<bool>();
    c.canShowBadge = e["badge"].get<bool>();
    c.enableLights = e["lights"].get<bool>();
    c.enableVibration = e["vibration"].get<bool>();
    c.lockScreenVisibility = e["visibility"].get<int>();
    return c;
}

std::optional<ScheduledNotification> NotificationOf(const json& e) {
    if (!e.is_object()) return std::nullopt;
    for (const char* k : {"channel", "title", "body", "smallIcon", "largeIcon"})
        if (!e.contains(k) || !e[k].is_string()) return std::nullopt;
    // The order of the tests matters, since get<int>() relies on IsInt having passed. Zero and
    // negative ids are refused, so a reminder read back has an id of at least 1.
    if (!e.contains("id") || !IsInt(e["id"]) || e["id"].get<int>() <= 0) return std::nullopt;
    if (!e.contains("number") || !IsInt(e["number"])) return std::nullopt;
    // Not tested with IsInt, because the time is a 64-bit value: 3000000000 is accepted here but
    // would be refused as "number".
    if (!e.contains("fireTime") || !e["fireTime"].is_number_integer()) return std::nullopt;
    ScheduledNotification n;
    n.id = e["id"].get<int>();
    n.channelId = e["channel"].get<std::string>();
    // Filled by position, so this order must match the member order of the struct. Swapping two of
    // the strings would still compile and would put the text in the wrong place.
    n.notification = {e["title"].get<std::string>(),     e["body"].get<std::string>(),
                      e["smallIcon"].get<std::string>(), e["largeIcon"].get<std::string>(),
                      e["fireTime"].get<int64_t>(),      e["number"].get<int>()};
    return n;
}

// "YYYYMMDD-HHMMSS" in UTC, for the name of a document set aside.
std::string UtcNow() {
    const std::time_t t = std::time(nullptr);
    std::tm utc{};
    char text[32] = {};
    // Both calls can fail, gmtime_r with null and strftime with 0. The copy is then still made,
    // under a name ending in "unknown".
    if (!gmtime_r(&t, &utc) || !std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc)) return "unknown";
    return text;
}

}  // namespace

WebLocalNotifications::WebLocalNotifications(Reporter report, std::string storageKey)
    : report_(std::move(report)), storageKey_(std::move(storageKey)) {
    // The members are all initialised before this body runs, so Load can already use report_,
    // storageKey_ and cache_.
    Load();
}

void WebLocalNotifications::Report(const std::string& line) const {
    if (report_)
        report_(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

// The key names are the contract with ChannelOf and NotificationOf, which require each key written
// here; renaming one on one side only makes the stored entries unreadable. Importance is stored as
// its number, so renumbering that enum would change the meaning of documents already saved.
std::string WebLocalNotifications::Encode(const MemoryLocalNotifications& set) {
    json channels = json::array(), scheduled = json::array();
    for (const NotificationChannel& c : set.Channels())
        channels.push_back({{"id", c.id},
                            {"name", c.name},
                            {"description", c.description},
                            {"importance", static_cast<int>(c.importance)},
                            {"bypassDnd", c.canBypassDnd},
                            {"badge", c.canShowBadge},
                            {"lights", c.enableLights},
                            {"vibration", c.enableVibration},
                            {"pattern", c.vibrationPattern},
                            {"visibility", c.lockScreenVisibility}});
    for (const ScheduledNotification& n : set.Scheduled())
        scheduled.push_back({{"id", n.id},
                             {"channel", n.channelId},
                             {"title", n.notification.title},
                             {"body", n.notification.text},
                             {"smallIcon", n.notification.smallIcon},
                             {"largeIcon", n.notification.largeIcon},
                             {"fireTime", n.notification.fireTime},
                             {"number", n.notification.number}});
    // The next id is stored beside the lists because they do not reveal it: an empty list has no
    // highest id to continue from.
    json doc = {{"format", NOTIFICATIONS_FORMAT},
                {"nextId", set.NextId()},
                {"channels", channels},
                {"scheduled", scheduled}};
    // Texts that are not UTF-8 (none of the game's) are replaced rather than lost with the rest.
    return doc.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Adds to what `out` already holds, so callers pass an empty set. The failing returns all come
// before the first insertion, so a refused document leaves `out` untouched.
bool WebLocalNotifications::Decode(std::string_view text, MemoryLocalNotifications& out, int& skipped,
                                   std::string& error) {
    skipped = 0;
    // The final false turns parse exceptions off; a syntax error comes back as a discarded value
    // instead.
    json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "not a JSON object";
        return false;
    }
    if (!doc.contains("format") || doc["format"] != NOTIFICATIONS_FORMAT) {
        error = "unknown format";
        return false;
    }
    for (const char* list : {"channels", "scheduled"})
        if (!doc.contains(list) || !doc[list].is_array()) {
            error = std::string("no ") + list;
            return false;
        }
    for (const json& e : doc["channels"]) {
        if (std::optional<NotificationChannel> c = ChannelOf(e))
            out.RegisterChannel(*c);
        else
            ++skipped;
    }
    // An entry is judged on its own: with three reminders, one lacking a title, two are inserted
    // and skipped goes up by one. Whether the named channel was itself read is not checked here.
    for (const json& e : doc["scheduled"]) {
        if (std::optional<ScheduledNotification> n = NotificationOf(e))
            out.Insert(std::move(*n));
        else
            ++skipped;
    }
    // Optional, unlike the lists: without a usable value the document still loads and the set
    // keeps its own counter.
    if (doc.contains("nextId") && IsInt(doc["nextId"])) out.SetNextId(doc["nextId"].get<int>());
    return true;
}

void WebLocalNotifications::Load() {
    std::string text, error;
    const StorageRead read = StorageGet(storageKey_, text, error);
    if (read == StorageRead::Failed) {
        Report("notifications: the browser's storage cannot be used (" + error +
               "); reminders are kept in memory for this run");
        return;
    }
    // Set as soon as storage has answered, even when nothing is stored or the text turns out
    // unreadable, so that later changes are saved.
    available_ = true;
    if (read == StorageRead::Absent) return;
    int skipped = 0;
    if (!Decode(text, cache_, skipped, error)) {
        cache_ = MemoryLocalNotifications();
        const std::string aside = storageKey_ + ".corrupt-" + UtcNow();
        std::string copyError;
        // The copy is made inside this expression, by the StorageSet call that picks the wording,
        // so removing the message would also remove the copy. Nothing is written to storageKey_
        // itself until the next change.
        Report("notifications: the kept reminders in " + storageKey_ + " are unreadable (" + error + "); " +
               (StorageSet(aside, text, copyError) ? "copied them to " + aside
                                                   : "could not copy them aside (" + copyError + ")") +
               " and started a fresh set");
        return;
    }
    if (skipped > 0)
        Report("notifications: ignoring " + std::to_string(skipped) + " unreadable entr" +
               (skipped == 1 ? "y" : "ies") + " in " + storageKey_);
}

// `what` is the subject of the error sentence, as in "a reminder was not saved to ...". A failed
// write is not retried by itself; cache_ keeps the change, and a later write includes it.
void WebLocalNotifications::Write(const char* what) {
    if (!available_) return;
    std::string error;
    if (!StorageSet(storageKey_, Encode(cache_), error))
        Report(std::string("notifications: ") + what + " was not saved to " + storageKey_ + ": " + error +
               "; the next change writes the whole set");
}

void WebLocalNotifications::RegisterChannel(const NotificationChannel& channel) {
    cache_.RegisterChannel(channel);
    Write("the channel");
}

int WebLocalNotifications::SendNotification(const Notification& notification, std::string_view channelId) {
    // The id comes from the in-memory set and is returned even when saving fails, since the
    // reminder exists for this run either way.
    const int id = cache_.SendNotification(notification, channelId);
    Write("a reminder");
    return id;
}

void WebLocalNotifications::CancelAllNotifications() {
    cache_.CancelAllNotifications();
    Write("cancelling the reminders");
}

bool WebLocalNotifications::OpenFrom(int id) {
    const ScheduledNotification* n = cache_.Find(id);
    if (!n) {
        Report("notifications: no reminder " + std::to_string(id) + " in " + storageKey_ +
               "; the game starts as a plain launch");
        return false;
    }
    // Only cache_ learns of this. The mark is not part of the encoded document, so there is
    // nothing to write.
    cache_.SetOpenedFrom(*n);
    return true;
}

}  // namespace vindrel::web
