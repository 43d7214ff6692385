// The kept reminders in the SQLite store: what survives, what a reader sees beside a writer,
// and what happens when the file will not take a change.
#include "backends/headless/sqlite_local_notifications.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "backends/headless/sqlite_pref_store.h"

namespace vindrel {
namespace {

namespace fs = std::filesystem;
// The clock that Open() hands over returns this fixed time, so fire times such as NOW + 10 do not
// depend on when the test runs.
constexpr int64_t NOW = 1'700'000'000;

// Each test works in a fresh folder. Several stores may be opened on it, one after another or side
// by side, and what they report gathers in errors_ across all of them, so the counts checked are
// totals for the test.
class SqliteNotificationsTest : public ::testing::Test {
  public:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "vindrel-notes-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs the string's own writable buffer, and
        // tmpl holds the real path afterwards.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The callback keeps a pointer to the fixture, so a store must not outlive it; the tests hold
    // theirs in locals, which are gone before TearDown removes the folder.
    std::unique_ptr<SqliteLocalNotifications> Open() {
        return std::make_unique<SqliteLocalNotifications>(
            dir_, [this](std::string_view line) { errors_.emplace_back(line); }, [] { return NOW; });
    }
    static Notification Reminder(const std::string& title, int64_t at) {
        return {title, "body", "s", "l", at, 1};
    }
    // Joins id and title, as in "1:a", so that one comparison checks the ids, the titles, their
    // order and the number of reminders.
    static std::vector<std::string> Titles(const std::vector<ScheduledNotification>& set) {
        std::vector<std::string> out;
        for (const ScheduledNotification& n : set)
            out.push_back(std::to_string(n.id) + ":" + n.notification.title);
        return out;
    }
    // Reads the folder without going through an open store, so it shows what reached the file and
    // not what a running game holds in memory.
    SqliteLocalNotifications::Snapshot Read() {
        SqliteLocalNotifications::Snapshot s;
        std::string error;
        EXPECT_TRUE(SqliteLocalNotifications::ReadOnly(dir_, s, error)) << error;
        return s;
    }
    std::string Bytes(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string DbPath() const { return dir_ + "/prefs.db"; }

    std::string dir_;
    std::vector<std::string> errors_;
};

TEST_F(SqliteNotificationsTest, TheSetOutlivesTheGameAndIdsAreNeverUsedAgain) {
    NotificationChannel channel{"regularly", "regularly push", "pushed", NotificationImportance::High};
    channel.vibrationPattern = {0, 250, 100};
    {
        // The inner blocks end each store's life before the next opens, so whatever the next one
        // lists must have come from the file.
        auto notes = Open();
        notes->RegisterChannel(channel);
        EXPECT_EQ(notes->SendNotification(Reminder("a", NOW + 10), "regularly"), 1);
        EXPECT_EQ(notes->SendNotification(Reminder("b", NOW + 20), "regularly"), 2);
        // Gone without cancelling, as when the game ends (or crashes) while in the background.
    }
    {
        auto notes = Open();
        EXPECT_EQ(Titles(notes->Scheduled()), (std::vector<std::string>{"1:a", "2:b"}));
        EXPECT_EQ(notes->Scheduled()[1].notification, Reminder("b", NOW + 20));
        EXPECT_EQ(notes->Channels(), std::vector<NotificationChannel>{channel});
        notes->CancelAllNotifications();
    }
    auto notes = Open();
    EXPECT_TRUE(notes->Scheduled().empty());
    // The table is empty by now, yet numbering goes on from 2 to 3: the last id used has to be
    // kept apart from the reminders themselves.
    EXPECT_EQ(notes->SendNotification(Reminder("c", NOW), "regularly"), 3);
    EXPECT_EQ(Titles(Read().scheduled), (std::vector<std::string>{"3:c"}));
    EXPECT_TRUE(errors_.empty());
}

TEST_F(SqliteNotificationsTest, ReadingBesideTheGameChangesNothing) {
    SqliteLocalNotifications::Snapshot none;
    std::string error;
    EXPECT_TRUE(
        SqliteLocalNotifications::ReadOnly(dir_ + "/absent", none, error));  // no store yet: nothing kept
    EXPECT_FALSE(fs::exists(dir_ + "/absent"));
    {
        SqlitePrefStore store(dir_, [](std::string_view) {});  // a store from before reminders were kept
        store.SetInt("ClearedLevel", 3);
        ASSERT_TRUE(store.Save());
    }
    EXPECT_TRUE(Read().scheduled.empty());

    SqlitePrefStore store(dir_, [](std::string_view) {});
    auto game = Open();
    for (int i = 0; i < 8; ++i)
        game->SendNotification(Reminder("r" + std::to_string(i), NOW + i), "regularly");
    // Taken after the last write and before the read, so any byte the reader changed would show in
    // the comparison below.
    const std::string before = Bytes(DbPath());
    EXPECT_EQ(Read().scheduled, game->Scheduled());
    EXPECT_EQ(Bytes(DbPath()), before);
    // SQLite puts its rollback journal beside the database under this name; one left here would
    // point to an unfinished write.
    EXPECT_FALSE(fs::exists(DbPath() + "-journal"));
    // The game goes on writing afterwards.
    game->CancelAllNotifications();
    // Both writers get through after the read, so the reader left no lock behind.
    store.SetInt("ClearedLevel", 4);
    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(Read().scheduled.empty());
    EXPECT_TRUE(errors_.empty());
}

TEST_F(SqliteNotificationsTest, AChangeTheFileRefusedIsWrittenWithTheNextOne) {
    auto notes = Open();
    notes->SendNotification(Reminder("old", NOW), "regularly");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(DbPath().c_str(), &other), SQLITE_OK);
    // EXCLUSIVE takes the lock at once rather than at the first write, so the store cannot write
    // until the ROLLBACK below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    notes->CancelAllNotifications();  // waits out the lock, then gives up
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("cancelling the reminders was not saved"), std::string::npos) << errors_[0];
    EXPECT_TRUE(notes->Scheduled().empty());  // the game goes on with what it did
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Memory and file now disagree: the game's set is empty while the file still holds reminder 1.
    EXPECT_EQ(Titles(Read().scheduled), (std::vector<std::string>{"1:old"}));

    // This save carries the missed cancellation along with the new reminder, so "1:old" goes and
    // "2:new" arrives together, with no further error.
    notes->SendNotification(Reminder("new", NOW), "regularly");
    EXPECT_EQ(Titles(Read().scheduled), (std::vector<std::string>{"2:new"}));  // never the cancelled one
    EXPECT_EQ(errors_.size(), 1u);
}

TEST_F(SqliteNotificationsTest, RowsWrittenBySomethingElseAreSkippedAndReported) {
    // The temporary store is destroyed at the end of this statement, before the raw connection
    // below touches the file.
    Open()->SendNotification(Reminder("kept", NOW), "regularly");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(DbPath().c_str(), &db), SQLITE_OK);
    // The fire time is the text 'soon' where a number belongs. SQLite accepts text in an ordinary
    // numeric column, so the insert succeeds and the bad value only shows when the row is read.
    ASSERT_EQ(sqlite3_exec(
                  db,
                  "INSERT INTO notifications (id, channel, title, body, small_icon, large_icon, fire_time, "
                  "number) VALUES (7, 'regularly', 'bad', 'b', 's', 'l', 'soon', 1)",
                  nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    auto notes = Open();
    EXPECT_EQ(Titles(notes->Scheduled()), (std::vector<std::string>{"1:kept"}));
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("ignoring 1 unreadable row"), std::string::npos) << errors_[0];
    notes->SendNotification(Reminder("next", NOW), "regularly");
    // The skipped row still counts for numbering: its id 7 is taken, so the next reminder gets 8.
    EXPECT_EQ(Titles(Read().scheduled), (std::vector<std::string>{"1:kept", "8:next"}));
}

TEST_F(SqliteNotificationsTest, ATapOpensTheGameFromAKeptReminderOnly) {
    auto notes = Open();
    const int id = notes->SendNotification(Reminder("a", NOW), "regularly");
    EXPECT_FALSE(notes->GetLastNotificationIntent());
    // Only id 1 has been given out, so 2 is unknown: the call returns false, reports it and leaves
    // the intent unset.
    EXPECT_FALSE(notes->OpenFrom(id + 1));
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("no reminder 2"), std::string::npos) << errors_[0];
    EXPECT_FALSE(notes->GetLastNotificationIntent());
    EXPECT_TRUE(notes->OpenFrom(id));
    ASSERT_TRUE(notes->GetLastNotificationIntent());
    EXPECT_EQ(notes->GetLastNotificationIntent()->channelId, "regularly");
    EXPECT_EQ(notes->GetLastNotificationIntent()->notification.title, "a");
}

TEST_F(SqliteNotificationsTest, AnUnusableFolderKeepsTheSetInMemory) {
    // A plain file stands where the store expects its folder, so no database can be created inside
    // it.
    std::ofstream(dir_ + "/file") << "not a folder";
    SqliteLocalNotifications notes(dir_ + "/file",
                                   [this](std::string_view line) { errors_.emplace_back(line); });
    EXPECT_FALSE(notes.IsPersistent());
    EXPECT_EQ(notes.SendNotification(Reminder("a", NOW), "regularly"), 1);
    EXPECT_EQ(notes.Scheduled().size(), 1u);
    // The trouble is reported once for the run; sending a reminder afterwards adds no second
    // error.
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("kept in memory for this run"), std::string::npos) << errors_[0];
}

}  // namespace
}  // namespace vindrel
