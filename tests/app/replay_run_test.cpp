// Runs of the built game with replays and outputs: a bad replay or an unwritable output is an
// error with its reason, a replay writes only inside its output folder, and every scene ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/vindrel_command.h"

namespace vindrel {
namespace {

namespace fs = std::filesystem;
using test::RunVindrel;

// Starts the built game as a separate process and judges it by its exit code, its error text and
// the files it leaves. Each test gets a fresh temporary folder that holds the replay, the save
// data and the outputs, and is removed at the end. Exit code 2 stands for input refused before the
// game starts, 1 for a run whose output could not be written, 0 for success.
class ReplayRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tmp_ = test::NewTempDir("replay-run");
        ASSERT_FALSE(tmp_.empty());
        // Only named here, not created, so that its absence can show that the game never started.
        data_ = tmp_ + "/data";
    }
    void TearDown() override { fs::remove_all(tmp_); }
    std::string Replay(const std::string& name, const std::string& text) {
        fs::create_directories(fs::path(tmp_ + "/" + name).parent_path());
        std::ofstream(tmp_ + "/" + name) << text;
        return tmp_ + "/" + name;
    }
    // A case's own arguments follow the defaults, so a second --data-dir, as in the empty-name
    // case, is still seen and checked.
    test::CommandOutcome Game(std::vector<std::string> args, unsigned seconds = 120) {
        std::vector<std::string> all = {"--headless", "--data-dir", data_};
        all.insert(all.end(), args.begin(), args.end());
        return RunVindrel(all, tmp_, seconds);
    }
    std::string tmp_, data_;
};

TEST_F(ReplayRunTest, BadReplaysAndOptionsStopWithTheReason) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string said;
    };
    const std::string outside = Replay("r/outside.jsonl",
                                       "{\"t\":0,\"type\":\"quit\"}\n"
                                       "{\"t\":0.1,\"type\":\"dump-state\",\"file\":\"../s.json\"}\n");
    const std::string typed = Replay("typed.jsonl",
                                     "{\"t\":0.1,\"type\":\"stroke\",\"points\":[[1,2]],"
                                     "\"duration\":\"long\"}\n");
    const Case cases[] = {
        {"a dump through ..", {"--replay", outside}, "replay line 2: the file must be a path inside"},
        {"a wrong-typed duration", {"--replay", typed}, "replay line 1: duration must be seconds"},
        {"a folder as replay", {"--replay", tmp_}, "is a folder; it wants a replay file"},
        {"an empty data folder name", {"--data-dir", ""}, "--data-dir wants a folder name"},
        {"a frame time of 1e-300 s", {"--fixed-dt", "1e-300"}, "--fixed-dt wants seconds from 0.001 to 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const test::CommandOutcome r = Game(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(tmp_ + "/s.json"));
    EXPECT_FALSE(fs::exists(data_)) << "nothing started";
}

TEST_F(ReplayRunTest, OutputsGoInsideTheOutputFolderAndUnwritableOnesFailTheRun) {
    const std::string replay = Replay("replays/r.jsonl",
                                      "{\"t\":0.1,\"type\":\"dump-state\",\"file\":\"s.json\"}\n"
                                      "{\"t\":0.2,\"type\":\"screenshot\",\"file\":\"shots/a.png\"}\n");
    EXPECT_EQ(Game({"--replay", replay}).code, 0);
    EXPECT_TRUE(fs::exists(tmp_ + "/replays/s.json")) << "by default beside the replay";
    EXPECT_TRUE(fs::exists(tmp_ + "/replays/shots/a.png"));
    const test::CommandOutcome elsewhere = Game({"--replay", replay, "--out-dir", tmp_ + "/out"});
    EXPECT_EQ(elsewhere.code, 0) << elsewhere.err;
    EXPECT_TRUE(fs::exists(tmp_ + "/out/s.json"));
    EXPECT_TRUE(fs::exists(tmp_ + "/out/shots/a.png"));

    // The parent folders do not exist and the game must not create them for these options; it has
    // to report the full path instead.
    const std::string nowhere = tmp_ + "/missing/folder/";
    for (const char* option : {"--dump-state", "--dump-scene", "--screenshot"}) {
        SCOPED_TRACE(option);
        // Five frames bound the run, since no replay is there to end it.
        const test::CommandOutcome r = Game({"--frames", "5", option, nowhere + "x"});
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find("cannot write " + nowhere + "x"), std::string::npos) << r.err;
    }
    // A replay's output folder that is a file: its outputs cannot be written.
    std::ofstream(tmp_ + "/file") << "x";
    const test::CommandOutcome r = Game({"--replay", replay, "--out-dir", tmp_ + "/file"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("dump-state: cannot write " + tmp_ + "/file/s.json"), std::string::npos) << r.err;

    // Symbolic links in the output folder that lead out of it: to a folder, and as the file.
    fs::create_directories(tmp_ + "/linked/elsewhere");
    fs::create_directory_symlink(tmp_ + "/linked/elsewhere", tmp_ + "/replays/shots2");
    // The link's target does not exist, so a dump that followed the link would create it outside;
    // the check at the end looks for exactly that file.
    fs::create_symlink(tmp_ + "/linked/s.json", tmp_ + "/replays/s2.json");
    // None of these names holds a .. part, so the text of the path looks confined and only
    // resolving the links shows where it leads. shots2 is tried with both a screenshot and a state
    // dump.
    const std::string linked = Replay("replays/linked.jsonl",
                                      "{\"t\":0.1,\"type\":\"dump-state\",\"file\":\"s2.json\"}\n"
                                      "{\"t\":0.2,\"type\":\"screenshot\",\"file\":\"shots2/a.png\"}\n"
                                      "{\"t\":0.3,\"type\":\"dump-state\",\"file\":\"shots2/s.json\"}\n");
    const test::CommandOutcome l = Game({"--replay", linked});
    EXPECT_EQ(l.code, 1);
    EXPECT_NE(l.err.find("replay: shots2/a.png leads outside the output folder"), std::string::npos) << l.err;
    EXPECT_NE(l.err.find("replay: s2.json leads outside the output folder"), std::string::npos) << l.err;
    // An error alone is not enough: nothing may have been written before it was noticed.
    EXPECT_TRUE(fs::is_empty(tmp_ + "/linked/elsewhere"));
    EXPECT_FALSE(fs::exists(tmp_ + "/linked/s.json"));
}

// The Showcase, like the game scene, ends 2 s after its replay's last event, which it plays.
TEST_F(ReplayRunTest, EveryScenePlaysItsReplayAndEnds) {
    const std::string replay =
        Replay("show.jsonl", "{\"t\":0.5,\"type\":\"dump-state\",\"file\":\"show.json\"}\n");
    // No frame count is given, so the run has to end through its replay: with the event at 0.5 s,
    // about 2.5 s of game time.
    const test::CommandOutcome r = Game({"--scene", "Showcase", "--replay", replay}, 60);
    EXPECT_EQ(r.code, 0) << r.err;
    std::ifstream dump(tmp_ + "/show.json");
    EXPECT_TRUE(dump.good());
}

}  // namespace
}  // namespace vindrel
