/*
 * Runs the SQLite-backed preference store against real database files, covering typed values, the
 * moments when pending writes reach disk, and how opening copes with locked, damaged, hand-edited
 * or forbidden databases. Each test gets its own temporary folder, and the stores that Open builds
 * there append their messages to the shared errors_ list. The checks therefore combine values read
 * back, messages reported and files left in the folder. A store answers reads from its unsaved
 * writes as well, so a second store on the same file is what proves a commit. Several tests add a
 * raw SQLite connection or a forked process to create the awkward situation.
 */
#include "backends/headless/sqlite_pref_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

namespace vindrel {
namespace {

namespace fs = std::filesystem;

// The members have to stay public: the spoil lambdas further down reach them through a
// SqlitePrefStoreTest reference, which protected access would refuse from the derived test
// classes.
class SqlitePrefStoreTest : public ::testing::Test {
  public:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "vindrel-store-XXXXXX").string();
        // mkdtemp overwrites the XXXXXX in place, so it needs the string's own mutable buffer, and
        // tmpl holds the real folder name afterwards.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // An empty folder argument means dir_. The callback captures the fixture, so a store must not
    // outlive the test. Used as a temporary, as in Open()->SetInt("k", 1), the store is destroyed
    // at the end of the statement, and that destruction commits the write.
    std::unique_ptr<SqlitePrefStore> Open(const std::string& folder = "") {
        return std::make_unique<SqlitePrefStore>(
            folder.empty() ? dir_ : folder, [this](std::string_view line) { errors_.emplace_back(line); });
    }
    std::string DbPath() const { return dir_ + "/prefs.db"; }
    std::vector<std::string> Asides() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_)) {
            const std::string name = e.path().filename().string();
            if (name.rfind("prefs.db.corrupt-", 0) == 0) out.push_back(name);
        }
        // Directory iteration has no defined order, so the names are sorted to give a stable
        // result.
        std::sort(out.begin(), out.end());
        return out;
    }
    // Goes around the store with a plain connection. sqlite3_open creates a missing file, so this
    // can also build a prefs.db that the store has never seen.
    void Sql(const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(DbPath().c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    std::string dir_;
    // Messages from all stores made by Open, oldest first. They pile up across stores within a
    // test, so a count covers earlier stores too unless the list is cleared in between.
    std::vector<std::string> errors_;
};

// The typed rules both stores share, checked against each.
void CheckTypedSemantics(PrefStore& store) {
    EXPECT_EQ(store.GetInt("missing", 7), 7);
    EXPECT_EQ(store.GetFloat("missing", 1.5f), 1.5f);
    EXPECT_EQ(store.GetString("missing", "d"), "d");
    EXPECT_FALSE(store.HasKey("missing"));

    store.SetInt("n", -42);
    EXPECT_EQ(store.GetInt("n", 0), -42);
    EXPECT_EQ(store.GetFloat("n", 9.0f), 9.0f);  // another type reads as the default
    EXPECT_EQ(store.GetString("n", "x"), "x");
    store.SetString("n", "now text");  // a set replaces type and value
    EXPECT_EQ(store.GetInt("n", 3), 3);
    EXPECT_EQ(store.GetString("n"), "now text");
    store.SetFloat("f", 0.1f);
    EXPECT_EQ(store.GetFloat("f"), 0.1f);
    store.SetString("empty", "");
    EXPECT_TRUE(store.HasKey("empty"));
    EXPECT_EQ(store.GetString("empty", "d"), "");
    store.DeleteKey("empty");
    EXPECT_FALSE(store.HasKey("empty"));
    // Deleting an absent key must be harmless and must not leave an entry in the list checked
    // next.
    store.DeleteKey("never there");

    const std::vector<PrefStore::Entry> list = store.List();
    // Only "n" and "f" are left. "n" was set first, yet "f" comes first below, so the list is
    // ordered by key and not by insertion.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].key, "f");
    EXPECT_EQ(list[0].type, PrefType::Float);
    // A float is listed in its short form, not as the longer decimal expansion of the nearest
    // binary value (0.100000001...).
    EXPECT_EQ(list[0].value, "0.1");
    EXPECT_EQ(list[1].key, "n");
    EXPECT_EQ(list[1].type, PrefType::String);
}

TEST_F(SqlitePrefStoreTest, BothStoresHaveTheSameTypedSemantics) {
    MemoryPrefStore memory;
    CheckTypedSemantics(memory);
    auto store = Open();
    CheckTypedSemantics(*store);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(SqlitePrefStoreTest, ValuesSurviveReopening) {
    // The quotes and the semicolon would end the statement early if the key were pasted into SQL
    // text, so this key survives only when it is passed as data.
    const std::string key = "it's \"quoted\"; DROP TABLE prefs; --";
    {
        auto store = Open();
        EXPECT_TRUE(store->IsPersistent());
        store->SetInt("max", 2147483647);
        // Written as a subtraction because 2147483648 does not fit an int, so negating that
        // literal would not have type int.
        store->SetInt("min", -2147483647 - 1);
        store->SetFloat("third", 1.0f / 3.0f);
        store->SetFloat("nan", std::nanf(""));
        store->SetFloat("inf", -INFINITY);
        // The length is explicit because of the embedded NUL: 9 bytes of UTF-8, the NUL and 4
        // letters make 14. Built from the bare literal, the string would stop after 9 bytes.
        store->SetString("text", std::string("日本語\0tail", 14));
        store->SetString(key, "v");
        store->SetInt("gone", 1);
        EXPECT_TRUE(store->Save());
        store->DeleteKey("gone");
        // Removing a key that is already saved is itself a pending write, so the row stays on disk
        // until the next Save.
        EXPECT_EQ(store->PendingCount(), 1u);
        EXPECT_TRUE(store->Save());
        EXPECT_EQ(store->PendingCount(), 0u);
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("max"), 2147483647);
    EXPECT_EQ(store->GetInt("min"), -2147483647 - 1);
    EXPECT_EQ(store->GetFloat("third"), 1.0f / 3.0f);
    // NaN compares unequal to itself, so EXPECT_EQ could not check this one.
    EXPECT_TRUE(std::isnan(store->GetFloat("nan")));
    EXPECT_EQ(store->GetFloat("inf"), -INFINITY);
    EXPECT_EQ(store->GetString("text"), std::string("日本語\0tail", 14));
    EXPECT_EQ(store->GetString(key), "v");
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_TRUE(errors_.empty());
}

// A process that saves and is then killed outright keeps what it saved, and only that.
TEST_F(SqlitePrefStoreTest, SavedValuesSurviveSigkill) {
    // The pipe orders the two processes: the child sends its byte after Save and the later unsaved
    // sets, and the parent does not kill it before that byte has arrived.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        // The store is built after the fork because an SQLite connection must not be carried into
        // a child process.
        SqlitePrefStore store(dir_, [](std::string_view) {});
        store.SetInt("ClearedLevel", 12);
        store.SetString("list", "AAEAAAD/////");
        const char ok = store.Save() ? '1' : '0';
        store.SetInt("ClearedLevel", 13);  // never saved
        store.SetInt("unsaved", 1);
        // _exit skips destructors and the fixture's TearDown, which would otherwise commit the
        // unsaved values and delete the folder the parent is about to inspect.
        if (write(ready[1], &ok, 1) != 1) _exit(3);
        // The child must never leave this scope, since the store's destructor commits what is
        // pending. pause returns after a handled signal, hence the loop.
        for (;;) pause();
    }
    // With the parent's copy of the write end closed, a child that dies early makes the read below
    // return 0 instead of blocking forever.
    close(ready[1]);
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    close(ready[0]);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Confirms that the signal ended the child, not an early _exit(3), so no orderly shutdown took
    // place.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(ok, '1');

    auto store = Open();
    EXPECT_EQ(store->GetInt("ClearedLevel"), 12);
    EXPECT_EQ(store->GetString("list"), "AAEAAAD/////");
    EXPECT_FALSE(store->HasKey("unsaved"));
    EXPECT_TRUE(errors_.empty());
}

TEST_F(SqlitePrefStoreTest, UnsavedWritesAreCommittedByPauseTickAndExit) {
    auto store = Open();
    // Looks through a second store, which sees what has been committed and not what the first
    // store still holds in memory.
    auto onDisk = [this](const char* key) { return Open()->HasKey(key); };

    store->SetInt("paused", 1);
    // False means resuming, which must not trigger a commit.
    store->OnApplicationPause(false);
    EXPECT_FALSE(onDisk("paused"));
    store->OnApplicationPause(true);
    EXPECT_TRUE(onDisk("paused"));

    store->SetInt("ticked", 1);
    store->Tick(100.0);  // the first tick that sees the write starts the interval
    // The interval is two seconds from the tick at 100.0: 1.9 seconds have passed here, so nothing
    // is written yet, and 102.0 is the first tick that commits.
    store->Tick(101.9);
    EXPECT_FALSE(onDisk("ticked"));
    store->Tick(102.0);
    EXPECT_TRUE(onDisk("ticked"));
    EXPECT_EQ(store->PendingCount(), 0u);

    store->SetInt("at exit", 1);
    store.reset();
    EXPECT_TRUE(onDisk("at exit"));
}

TEST_F(SqlitePrefStoreTest, AFailedCommitKeepsItsWritesAndReportsIt) {
    auto store = Open();
    store->SetInt("k", 5);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(DbPath().c_str(), &other), SQLITE_OK);
    // An exclusive transaction on another connection blocks the store's commit until the rollback
    // below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(store->Save());  // waits out the busy timeout, then gives up
    EXPECT_EQ(store->PendingCount(), 1u);
    EXPECT_EQ(store->GetInt("k"), 5);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("stay pending"), std::string::npos) << errors_[0];
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(Open()->GetInt("k"), 5);
}

TEST_F(SqlitePrefStoreTest, UnusableDatabasesAreSetAsideAndAFreshStoreStarts) {
    // One way to ruin the database. spoil receives the fixture as a parameter, so the table can
    // use lambdas without captures.
    struct Case {
        const char* name;
        std::function<void(SqlitePrefStoreTest&)> spoil;
    };
    const Case cases[] = {
        {"garbage file",
         [](SqlitePrefStoreTest& t) {
             std::ofstream(t.DbPath()) << std::string(5000, 'x');
             // SQLite would take a journal of this name as belonging to whatever prefs.db stands
             // beside it, so it must not remain next to the fresh database. The loop checks that
             // it is gone.
             std::ofstream(t.DbPath() + "-journal") << "stale journal";
         }},
        {"damaged pages",
         [](SqlitePrefStoreTest& t) {
             {
                 auto store = t.Open();
                 // 400 values of 200 bytes come to 80,000 bytes of text, enough to spread the
                 // table over many pages.
                 for (int i = 0; i < 400; ++i)
                     store->SetString("key" + std::to_string(i), std::string(200, 'v'));
                 store->Save();
             }
             std::fstream f(t.DbPath(), std::ios::in | std::ios::out | std::ios::binary);
             // Bytes 4104 to 7103 are overwritten. The file header before them stays intact, so
             // the file still looks like a database and the damage shows when later content is
             // read.
             f.seekp(4096 + 8);
             const std::string junk(3000, '\x5a');
             f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
         }},
        {"foreign table",
         [](SqlitePrefStoreTest& t) {
             t.Sql("CREATE TABLE prefs (a INTEGER); INSERT INTO prefs VALUES (1);");
         }},
        {"a folder in its place", [](SqlitePrefStoreTest& t) { fs::create_directory(t.DbPath()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from an empty folder, so the file set aside by one case is not counted in the
        // next.
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        c.spoil(*this);
        // Cleared after spoiling, because a case may open a store of its own that reports into the
        // same list.
        errors_.clear();
        auto store = Open();
        EXPECT_TRUE(store->IsPersistent());
        ASSERT_EQ(Asides().size(), 1u);
        EXPECT_EQ(fs::path(store->SetAsidePath()).filename().string(), Asides()[0]);
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_NE(errors_[0].find("moved it to"), std::string::npos) << errors_[0];
        EXPECT_TRUE(store->List().empty());
        EXPECT_FALSE(fs::exists(DbPath() + "-journal"));
        store->SetInt("after", 1);
        EXPECT_TRUE(store->Save());
        store.reset();
        EXPECT_EQ(Open()->GetInt("after"), 1);
        // Reopening the fresh store must not set anything aside again.
        EXPECT_EQ(Asides().size(), 1u);
    }
}

TEST_F(SqlitePrefStoreTest, AnUnusableFolderLeavesAWorkingInMemoryStore) {
    // A regular file in the middle of the path stops the folder from being created even for root,
    // whom permission bits would not stop.
    std::ofstream(dir_ + "/file") << "not a folder";
    auto store = Open(dir_ + "/file/data");
    EXPECT_FALSE(store->IsPersistent());
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("in memory"), std::string::npos) << errors_[0];
    store->SetInt("k", 4);
    EXPECT_EQ(store->GetInt("k"), 4);
    EXPECT_FALSE(store->Save());
    EXPECT_EQ(store->PendingCount(), 1u);
    EXPECT_EQ(errors_.size(), 2u);
    // Periodic retries back off instead of reporting every interval.
    for (double t = 0; t <= 60; t += 0.5) store->Tick(t);
    // The loop makes 121 ticks over 60 seconds. A report every two seconds would add about 30
    // messages; with two already present, at most four more are allowed.
    EXPECT_LE(errors_.size(), 6u);
}

// Rows edited by hand: one whose text is a clean number of its type is read; any other is
// copied aside under "<KEY>.unreadable" at open, so the game's next write of the key (the
// wallet writes its loaded value back at once) loses nothing.
TEST_F(SqlitePrefStoreTest, EditedRowsAreReadWhenCleanAndCopiedAsideOtherwise) {
    Open()->SetInt("good", 1);
    // The values are key, type and value. Among the bad rows, 9999999999 exceeds the int range, '
    // 7' has a leading space and 'blob' is not a known type.
    Sql("INSERT INTO prefs VALUES ('text int', 'int', '7'); INSERT INTO prefs VALUES ('text float', 'float', "
        "'0.5');"
        "INSERT INTO prefs VALUES ('number string', 'string', 12);"
        "INSERT INTO prefs VALUES ('bad int', 'int', 'abc'); INSERT INTO prefs VALUES ('big', 'int', "
        "9999999999);"
        "INSERT INTO prefs VALUES ('padded', 'int', ' 7'); INSERT INTO prefs VALUES ('odd', 'blob', 1);"
        "INSERT INTO prefs VALUES ('bad int.unreadable', 'string', 'an older copy');");
    auto store = Open();
    EXPECT_EQ(store->GetInt("good"), 1);
    EXPECT_EQ(store->GetInt("text int"), 7);
    EXPECT_EQ(store->GetFloat("text float"), 0.5f);
    EXPECT_EQ(store->GetString("number string"), "12");
    for (const char* key : {"bad int", "big", "padded", "odd"}) EXPECT_FALSE(store->HasKey(key)) << key;
    EXPECT_EQ(store->GetString("bad int.unreadable"), "an older copy");
    // The plain ".unreadable" name is already taken by an older copy, which must not be
    // overwritten, so this copy gets the next free suffix.
    EXPECT_EQ(store->GetString("bad int.unreadable.2"), "abc");
    EXPECT_EQ(store->GetString("big.unreadable"), "9999999999");
    EXPECT_EQ(store->GetString("padded.unreadable"), " 7");
    EXPECT_EQ(store->GetString("odd.unreadable"), "1");
    // One message for each of the four bad rows. Bad rows alone do not condemn the file, so
    // nothing is set aside.
    ASSERT_EQ(errors_.size(), 4u);
    EXPECT_NE(errors_[0].find("cannot be read as int ('abc')"), std::string::npos) << errors_[0];
    EXPECT_TRUE(Asides().empty());
    store->SetInt("bad int", 2);  // the game's write replaces the row; the copy stays
    store.reset();
    errors_.clear();
    store = Open();
    EXPECT_EQ(store->GetInt("bad int"), 2);
    EXPECT_EQ(store->GetString("bad int.unreadable.2"), "abc");
    EXPECT_FALSE(store->HasKey("bad int.unreadable.3")) << "a row still unreadable is not copied twice";
    // "bad int" now holds a readable value; the other three bad rows are still there and are
    // reported again.
    EXPECT_EQ(errors_.size(), 3u);
}

// Another program holding the database past one attempt's busy timeout delays the start; it
// neither costs the session nor moves the store aside.
TEST_F(SqlitePrefStoreTest, ALockHeldPastTheBusyTimeoutIsWaitedOut) {
    Open()->SetInt("ClearedLevel", 5);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(DbPath().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The lock is already held when the thread starts, so Open is sure to meet it. From here on
    // only this thread touches the connection.
    std::thread holder([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));  // past one attempt's 2 s
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    });
    auto store = Open();
    holder.join();
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("ClearedLevel"), 5);
    EXPECT_TRUE(Asides().empty());
    // One message when the first attempt gives up and one when the store opens, with no report for
    // attempts in between.
    ASSERT_EQ(errors_.size(), 2u);
    EXPECT_NE(errors_[0].find("progress is not being saved until it opens"), std::string::npos) << errors_[0];
    EXPECT_NE(errors_[1].find("progress is saved again"), std::string::npos) << errors_[1];
}

// Runs `body` in a child process as a user other than the store's owner (root can read any
// file, so the tests' root drops to nobody) and returns what it printed.
std::string AsAnotherUser(const std::string& dir, const std::function<std::string()>& body) {
    // mkdtemp creates the folder for its owner alone. The other user must be able to enter it and
    // create SQLite's journal there.
    fs::permissions(dir, fs::perms::all);
    int out[2];
    if (pipe(out) != 0) return "pipe failed";
    const pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        // The group has to change first, because a process that has given up root may no longer
        // set its group.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        // body runs in the child's copy of memory, so changes to captured variables never reach
        // the parent; the returned text is the sole result.
        const std::string text = body();
        const bool written = write(out[1], text.data(), text.size()) == ssize_t(text.size());
        _exit(written ? 0 : 4);
    }
    // The read loop ends at end of file, which comes once all write ends are closed, this one
    // included.
    close(out[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "child failed";
}

// Permission problems are not damage: a store this user may not read stays where it is, and
// one it may only read saves once it may be written, within the same run.
TEST_F(SqlitePrefStoreTest, PermissionProblemsNeverMoveTheStoreAside) {
    Open()->SetInt("ClearedLevel", 9);
    const std::uintmax_t size = fs::file_size(DbPath());
    fs::permissions(DbPath(), fs::perms::none);
    const std::string unreadable = AsAnotherUser(dir_, [this] {
        // Declared before the store so that it outlives it: the store may still report a message
        // while it is being destroyed.
        std::string lines;
        SqlitePrefStore store(
            dir_, [&](std::string_view line) { lines += std::string(line) + "\n"; },
            SqliteOpenPolicy{.busyTimeoutMs = 100, .startWaitSeconds = 0.3});
        return std::string(store.IsPersistent() ? "persistent\n" : "in memory\n") + lines;
    });
    EXPECT_EQ(unreadable.rfind("in memory\n", 0), 0u) << unreadable;
    EXPECT_NE(unreadable.find("Permission denied"), std::string::npos) << unreadable;
    EXPECT_NE(unreadable.find("progress is not being saved until it can be opened"), std::string::npos)
        << unreadable;
    EXPECT_TRUE(Asides().empty());
    ASSERT_TRUE(fs::exists(DbPath()));
    EXPECT_EQ(fs::file_size(DbPath()), size);

    // Read-only for its owner, who makes it writable during the run.
    fs::permissions(DbPath(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Only a file's owner or root may change its mode, so when the tests run as root the file is
    // given to the user the child becomes. Otherwise the ids stay as they are.
    ASSERT_EQ(chown(DbPath().c_str(), geteuid() == 0 ? 65534 : geteuid(), geteuid() == 0 ? 65534 : getegid()),
              0);
    const std::string readOnly = AsAnotherUser(dir_, [this] {
        std::string lines;
        SqlitePrefStore store(dir_, [&](std::string_view line) { lines += std::string(line) + "\n"; });
        // Reading works on the read-only file: 9 is loaded and 10 becomes the pending value. The
        // first Save fails, and the same store must succeed after the mode changes.
        store.SetInt("ClearedLevel", store.GetInt("ClearedLevel") + 1);
        const bool before = store.Save();
        fs::permissions(DbPath(), fs::perms::owner_read | fs::perms::owner_write);
        const bool after = store.Save();
        return std::string(before ? "saved" : "not saved") + (after ? " saved\n" : " not saved\n") + lines;
    });
    EXPECT_EQ(readOnly.rfind("not saved saved\n", 0), 0u) << readOnly;
    EXPECT_NE(readOnly.find("read-only for this user; progress is not being saved"), std::string::npos)
        << readOnly;
    EXPECT_EQ(Open()->GetInt("ClearedLevel"), 10);
    EXPECT_TRUE(Asides().empty());
}

// The read-only reading of the support tools changes nothing, a damaged file included.
TEST_F(SqlitePrefStoreTest, ReadOnlyReadingChangesNothing) {
    std::vector<PrefStore::Entry> entries;
    std::vector<std::string> unreadable;
    std::string error;
    // A missing folder counts as an empty store, not an error, and must not be created by looking.
    EXPECT_TRUE(SqlitePrefStore::ReadOnly(dir_ + "/absent", entries, unreadable, error));
    EXPECT_FALSE(fs::exists(dir_ + "/absent"));

    Open()->SetInt("ClearedLevel", 3);
    Sql("INSERT INTO prefs VALUES ('bad', 'int', 'abc');");
    ASSERT_TRUE(SqlitePrefStore::ReadOnly(dir_, entries, unreadable, error)) << error;
    // The bad row goes to the unreadable list instead of the entries, and reading does not add a
    // copy of it to the database.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].value, "3");
    EXPECT_EQ(unreadable, std::vector<std::string>{"bad (type int): abc"});

    std::ofstream(DbPath(), std::ios::trunc) << std::string(5000, 'x');
    EXPECT_FALSE(SqlitePrefStore::ReadOnly(dir_, entries, unreadable, error));
    EXPECT_NE(error.find("cannot read " + DbPath()), std::string::npos) << error;
    // The damaged file keeps its size and place, whereas opening a normal store would have moved
    // it aside.
    EXPECT_EQ(fs::file_size(DbPath()), 5000u);
    EXPECT_TRUE(Asides().empty());
}

}  // namespace
}  // namespace vindrel
