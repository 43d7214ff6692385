// Runs the built `vindrel prefs` against a data folder filled through the real store.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sqlite3.h>
#include <nlohmann/json.hpp>
#include "backends/headless/sqlite_pref_store.h"
#include "game/foundation/prefs_utility.h"

namespace vindrel {
namespace {

namespace fs = std::filesystem;

// The code stays -1 when the child did not exit by itself, for example when a signal ended it, so
// it cannot be mistaken for an exit code.
struct CommandResult {
    int code = -1;
    std::string out, err;
};

// Makes one shell word of any text, since std::system hands the command line to a shell.
std::string Quoted(const std::string& s) {
    std::string q = "'";
    // A single quote cannot be escaped inside single quotes, so it closes the word, adds an
    // escaped quote and opens the word again: it's becomes 'it'\''s'.
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// A file that cannot be opened reads as an empty string.
std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every test works in its own temporary folder, removed with all its contents afterwards.
class PrefsCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "vindrel-prefs-cmd-XXXXXX").string();
        // mkdtemp writes the final name over the six X characters, so it needs the string's own
        // writable buffer.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        tmp_ = tmpl;
        // The data folder is named but not created, so a test can see whether the command creates
        // it. The output files lie beside it and do not disturb listings of its contents.
        dir_ = tmp_ + "/data";
    }
    void TearDown() override { fs::remove_all(tmp_); }

    // Runs the command to its end and collects what it printed. Both output files are overwritten
    // by the next call, so the texts are copied into the result.
    CommandResult RunPrefs(std::vector<std::string> args) {
        std::string cmd =
            Quoted(std::string(VINDREL_BINARY_DIR) + "/src/vindrel") + " prefs --data-dir " + Quoted(dir_);
        // Quoting keeps tabs, spaces and a bare "--" intact as separate arguments.
        for (const std::string& a : args) cmd += " " + Quoted(a);
        cmd += " >" + Quoted(tmp_ + "/out") + " 2>" + Quoted(tmp_ + "/err");
        const int status = std::system(cmd.c_str());
        CommandResult r;
        // std::system returns a wait status, from which the exit code has to be extracted.
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = Slurp(tmp_ + "/out");
        r.err = Slurp(tmp_ + "/err");
        return r;
    }

    std::string tmp_, dir_;
};

TEST_F(PrefsCommandTest, SetGetAndListTypedValues) {
    // Checked first so that a binary that was not built shows up as that, not as a row of failed
    // commands.
    ASSERT_TRUE(fs::exists(std::string(VINDREL_BINARY_DIR) + "/src/vindrel"));
    EXPECT_EQ(RunPrefs({"set", "ClearedLevel", "12", "--type", "int"}).code, 0);
    // Options may stand before or after the key and value. Below, "-7" is accepted as a value,
    // while "--dashes" needs the "--" in front to end the options.
    EXPECT_EQ(RunPrefs({"set", "--type", "float", "volume", "0.5"}).code, 0);
    EXPECT_EQ(RunPrefs({"set", "Zorva_NewUserAdsCount", "tab\there", "--type", "string"}).code, 0);
    EXPECT_EQ(RunPrefs({"set", "neg", "-7", "--type", "int"}).code, 0);
    EXPECT_EQ(RunPrefs({"set", "--type", "string", "note", "--", "--dashes"}).code, 0);
    EXPECT_EQ(RunPrefs({"get", "ClearedLevel"}).out, "12\n");
    // A single value is printed raw, with its real tab. The list writes the same tab as a
    // backslash and a t, since tabs separate its columns.
    EXPECT_EQ(RunPrefs({"get", "Zorva_NewUserAdsCount"}).out, "tab\there\n");
    const CommandResult list = RunPrefs({"list"});
    EXPECT_EQ(list.code, 0);
    // Lines are sorted by key in byte order, so capitals come before small letters whatever the
    // order of the writes.
    EXPECT_EQ(list.out,
              "ClearedLevel\tint\t12\n"
              "Zorva_NewUserAdsCount\tstring\ttab\\there\n"
              "neg\tint\t-7\n"
              "note\tstring\t--dashes\n"
              "volume\tfloat\t0.5\n");
    // What the command wrote is what the game's store reads.
    SqlitePrefStore store(dir_);
    EXPECT_EQ(store.GetInt("ClearedLevel"), 12);
    EXPECT_EQ(store.GetFloat("volume"), 0.5f);
}

TEST_F(PrefsCommandTest, DecodesSavedCollectionsAsJson) {
    {
        // The block destroys this store before the child process opens the same folder. Nothing
        // calls a save here, so the values must have reached the disk by then.
        SqlitePrefStore store(dir_);
        store.SetString("unlock", PrefsUtility::Serialize(OrderedDict<int, bool>{{1, true}, {2, false}}));
        store.SetString("ints", PrefsUtility::Serialize(std::vector<int>{1, 2, 3}));
        store.SetString("names", PrefsUtility::Serialize(std::vector<std::string>{"a"}));
        store.SetString("plain", "hello");
    }
    // JSON object keys are strings, so the int keys 1 and 2 come out quoted.
    EXPECT_EQ(RunPrefs({"get", "--decode", "unlock"}).out, "{\"1\":true,\"2\":false}\n");
    EXPECT_EQ(RunPrefs({"get", "--decode", "ints"}).out, "[1,2,3]\n");
    EXPECT_EQ(RunPrefs({"get", "names", "--decode"}).out, "[\"a\"]\n");
    const CommandResult plain = RunPrefs({"get", "--decode", "plain"});
    // Stored text that is not a saved collection gives exit code 2, with the key named in the
    // error.
    EXPECT_EQ(plain.code, 2);
    EXPECT_NE(plain.err.find("plain"), std::string::npos) << plain.err;
}

// The unlock map the game itself saves after a gift, read back by the support command; the
// replay reaches the gift panel and the collection by the names automation uses.
TEST_F(PrefsCommandTest, DecodesThePenUnlockMapTheGameSaved) {
    ASSERT_EQ(RunPrefs({"set", "ClearedLevel", "2", "--type", "int"}).code, 0);
    ASSERT_EQ(RunPrefs({"set", "GDPR_OK", "0", "--type", "int"}).code, 0);  // a player who accepted before
    const std::string replay = tmp_ + "/pens.jsonl";
    // The temporary stream is destroyed at the end of this statement, so the file is complete
    // before the game reads it.
    std::ofstream(replay) << R"({"t":0.5,"type":"solve"}
{"t":2.0,"type":"click","target":"SkinGetBtn"}
{"t":2.5,"type":"click","target":"CollectionOpenBtn"}
{"t":3.0,"type":"click","target":"Skin0"}
{"t":3.5,"type":"dump-state","file":"state.json"}
)";
    // The whole game runs as a child process; under ASan its leak check is left out, since the
    // leak checker's tracer can crash at the exit of a process that ran the software rasteriser
    // (the game's leaks are checked by the in-process scenario tests).
    const std::string run = "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 " +
                            Quoted(std::string(VINDREL_BINARY_DIR) + "/src/vindrel") +
                            " --headless --ads instant --data-dir " + Quoted(dir_) + " --replay " +
                            Quoted(replay) + " >/dev/null 2>&1";
    // A clean exit is required before anything is read back, since the checks below look at what
    // the finished game left on disk.
    ASSERT_EQ(std::system(run.c_str()), 0);
    const CommandResult decoded = RunPrefs({"get", "--decode", "PenSkinUnlockStates"});
    EXPECT_EQ(decoded.code, 0) << decoded.err;
    // Twelve entries, 0 to 11: pen 1 was unlocked by the gift, and pen 0 is unlocked as well.
    EXPECT_EQ(decoded.out,
              R"({"0":true,"1":true,"2":false,"3":false,"4":false,"5":false,"6":false,"7":false,"8":false,)"
              R"("9":false,"10":false,"11":false})"
              "\n");
    EXPECT_EQ(RunPrefs({"get", "PenSkinSelected"}).out, "0\n")
        << "worn 1 by the gift, then 0 in the collection";
    EXPECT_EQ(RunPrefs({"get", "Zorva_PenID_1"}).out, "1\n");
    // The replay gives a bare file name, and the dump is looked for beside the replay file.
    const nlohmann::json state = nlohmann::json::parse(Slurp(tmp_ + "/state.json"), nullptr, false);
    EXPECT_EQ(state["gotPens"], nlohmann::json::array({0, 1}));
    EXPECT_EQ(state["wornSkin"], 0);
    EXPECT_EQ(state["unlockedSkins"]["1"], true);
}

TEST_F(PrefsCommandTest, RefusesBadUsageUnknownKeysAndBadValues) {
    // Puts an int in the store for the cases below that ask for another type or try to decode it.
    EXPECT_EQ(RunPrefs({"set", "ClearedLevel", "3", "--type", "int"}).code, 0);
    // Bad usage, absent keys and bad values share exit code 2. Among the numbers, 4294967296 is 2
    // to the power 32 and does not fit a 32-bit int, and 1e99 is beyond the largest float, about
    // 3.4e38. ClearedLevel is refused as a string although "3" is a valid text, because its type
    // is int.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"frob"},
        {"list", "extra"},
        {"get"},
        {"get", "absent"},
        {"get", "--decode", "ClearedLevel"},
        {"set", "k", "1"},
        {"set", "k", "1", "--type", "double"},
        {"set", "k", "12x", "--type", "int"},
        {"set", "k", "4294967296", "--type", "int"},
        {"set", "k", "abc", "--type", "float"},
        {"set", "k", "1e99", "--type", "float"},
        {"set", "ClearedLevel", "3", "--type", "string"},
        {"get", "--verbose", "ClearedLevel"},
    };
    for (const auto& args : bad) {
        std::string joined;
        for (const auto& a : args) joined += a + " ";
        const CommandResult r = RunPrefs(args);
        EXPECT_EQ(r.code, 2) << joined;
        EXPECT_FALSE(r.err.empty()) << joined;
        // Refusals go to the error stream alone, so a script reading the output gets nothing it
        // could take for a value.
        EXPECT_TRUE(r.out.empty()) << joined;
    }
    EXPECT_EQ(RunPrefs({"get", "ClearedLevel"}).out, "3\n");  // nothing above changed the store
}

// Reading never changes the store: a damaged or locked one is reported, not repaired, and the
// command fails with the reason.
TEST_F(PrefsCommandTest, ReadingAStoreItCannotReadFailsAndChangesNothing) {
    fs::create_directories(dir_);
    // 5000 letters cannot be a database, as a SQLite file starts with a fixed header.
    std::ofstream(dir_ + "/prefs.db") << std::string(5000, 'x');
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"list"}, {"get", "ClearedLevel"}, {"get", "--decode", "unlock"}}) {
        const CommandResult r = RunPrefs(args);
        // Exit code 1 means the store could not be read, as opposed to 2 for bad usage or an
        // absent key.
        EXPECT_EQ(r.code, 1) << args[0];
        EXPECT_NE(r.err.find("vindrel prefs: cannot read " + dir_ + "/prefs.db"), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(dir_)) files.push_back(e.path().filename().string());
    // The listing shows that no journal, backup or replacement file was left beside the damaged
    // one.
    EXPECT_EQ(files, std::vector<std::string>{"prefs.db"});
    EXPECT_EQ(Slurp(dir_ + "/prefs.db"), std::string(5000, 'x'));

    // The damaged file has to go, so that the next command starts a new store.
    fs::remove(dir_ + "/prefs.db");
    ASSERT_EQ(RunPrefs({"set", "ClearedLevel", "3", "--type", "int"}).code, 0);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir_ + "/prefs.db").c_str(), &other), SQLITE_OK);
    // An exclusive transaction held by this process keeps the child from reading. The command must
    // give up with advice to try again.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const CommandResult locked = RunPrefs({"list"});
    EXPECT_EQ(locked.code, 1);
    EXPECT_NE(locked.err.find("try again"), std::string::npos) << locked.err;
    // Once the lock is released, the same command succeeds with the value unchanged.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(RunPrefs({"list"}).out, "ClearedLevel\tint\t3\n");
}

TEST_F(PrefsCommandTest, ReadingAMissingFolderCreatesNothing) {
    const CommandResult list = RunPrefs({"list"});
    // A missing store lists as empty and succeeds, while asking it for a key fails as for any
    // absent key.
    EXPECT_EQ(list.code, 0);
    EXPECT_TRUE(list.out.empty());
    EXPECT_EQ(RunPrefs({"get", "ClearedLevel"}).code, 2);
    EXPECT_FALSE(fs::exists(dir_));
}

}  // namespace
}  // namespace vindrel
