// The replay format is parsed and played by the app; its logic is plain and tested here.
#include "app/replay.h"

#include <gtest/gtest.h>

#include "app/options.h"

namespace vindrel {
namespace {

// Feeds text and argument lists straight to the parsers, and parsed events to a player, without
// starting a game. The events go into a ReplayPlayer, and each Step with a time makes those that
// are due call the functions of a ReplayHost. The tests fill in those functions with lambdas that
// record the calls, and set just the ones their events need. A parser reports failure by returning
// false and leaving a reason in the error string.
TEST(Replay, MalformedLinesAreNamed) {
    std::vector<ReplayEvent> events;
    std::string error;
    for (auto [text, line] : std::vector<std::pair<std::string, int>>{
             {"{\"t\":1,\"type\":\"down\",\"x\":1,\"y\":2}\nnope", 2},
             {"\n{\"t\":-1,\"type\":\"quit\"}", 2},
             {"{\"t\":1,\"type\":\"fly\"}", 1},
             {"{\"t\":1,\"type\":\"click\"}", 1},
             {"{\"t\":1,\"type\":\"stroke\",\"points\":[[1]]}", 1},
             {"{\"t\":1,\"type\":\"network-down\"}", 1},
             // Every field of every event is checked, its type included.
             {"{\"t\":1,\"type\":\"stroke\",\"points\":[[1,2]],\"duration\":\"long\"}", 1},
             {"{\"t\":1,\"type\":\"stroke\",\"points\":[[1,2]],\"duration\":-1}", 1},
             {"{\"t\":1,\"type\":\"stroke\",\"points\":[[1,2]],\"duration\":1e9}", 1},
             {"{\"t\":1,\"type\":\"stroke\",\"points\":[[1,1e300]]}", 1},
             {"{\"t\":\"1\",\"type\":\"quit\"}", 1},
             {"{\"t\":1e300,\"type\":\"quit\"}", 1},
             {"{\"t\":1,\"type\":\"down\",\"x\":1,\"y\":\"2\"}", 1},
             {"{\"t\":1,\"type\":\"down\",\"x\":1,\"y\":2,\"button\":1}", 1},
             {"{\"t\":1,\"type\":\"click\",\"target\":7}", 1},
             {"{\"t\":1,\"type\":\"click\",\"target\":\"a\\nb\"}", 1},
             {"{\"t\":1,\"type\":\"solve\",\"duration\":1}", 1},
             {"{\"t\":1,\"type\":\"network-online\",\"state\":\"up\"}", 1},
             {"{\"t\":1,\"type\":\"quit\",\"file\":\"x\"}", 1},
             {"{\"t\":1,\"type\":\"dump-state\",\"file\":[\"s.json\"]}", 1},
             // Outputs stay inside the output folder.
             {"{\"t\":1,\"type\":\"dump-state\",\"file\":\"/tmp/s.json\"}", 1},
             {"{\"t\":1,\"type\":\"screenshot\",\"file\":\"../a.png\"}", 1},
             {"{\"t\":1,\"type\":\"screenshot\",\"file\":\"shots/../../a.png\"}", 1},
             {"{\"t\":1,\"type\":\"screenshot\",\"file\":\"a.png\\u0000.txt\"}", 1},
             {"{\"t\":1,\"type\":\"screenshot\",\"file\":\"shots/\"}", 1},
         }) {
        events.clear();
        EXPECT_FALSE(ParseReplay(text, events, error)) << text;
        EXPECT_EQ(error.rfind("replay line " + std::to_string(line) + ":", 0), 0u) << error;
    }
}

TEST(Replay, OutputFilesAreRelativePathsInsideTheOutputFolder) {
    // The check goes by whole path parts: a..b.png is an ordinary name, while a part that is .. or
    // . is refused even where the path would stay inside, as in shots/../s.json.
    for (auto [file, confined] : std::vector<std::pair<std::string, bool>>{
             {"s.json", true},
             {"shots/day 1.png", true},
             {"a..b.png", true},
             {"/etc/passwd", false},
             {"..", false},
             {"shots/../s.json", false},
             {"./s.json", false},
             {"", false},
             {"tab\there", false},
         }) {
        EXPECT_EQ(IsConfinedOutputPath(file), confined) << file;
    }
}

TEST(Replay, StrokesMoveOncePerFrameAndEndWithAnUp) {
    std::vector<ReplayEvent> events;
    std::string error;
    ASSERT_TRUE(ParseReplay(R"({"t":0.5,"type":"stroke","points":[[0,0],[100,0]],"duration":0.5}
{"t":0,"type":"click","target":"Canvas/BtnNext"})",
                            events, error))
        << error;
    ReplayPlayer player(events);
    // The stroke starts at 0.5 s and lasts 0.5 s, which makes it the last thing to end.
    EXPECT_DOUBLE_EQ(player.EndTime(), 1.0);
    std::vector<std::pair<int, Vec2>> seen;
    ReplayHost host;
    host.pointer = [&](int type, Vec2 at) { seen.push_back({type, at}); };
    host.locate = [](const std::string&, Vec2& at) {
        at = {5, 5};
        return true;
    };
    // Steps run from 0 to 1.2 s, past the end at 1.0, so the last up is sent even if rounding puts
    // a step just short of it.
    for (int frame = 0; frame <= 12; ++frame) player.Step(frame * 0.1, host);
    // Types 0 and 2 are down and up. The click gives entries 0 and 1, the stroke's down at 0.5 s
    // entry 2, then one move a step: entry 3 at 0.6 s is x 20, entry 4 at 0.7 s is x 40.
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen[0].first, 0);  // the click first (sorted by time)
    EXPECT_EQ(seen[1].first, 2);
    EXPECT_EQ(seen[2].first, 0);
    EXPECT_EQ(seen[2].second, (Vec2{0, 0}));
    EXPECT_EQ(seen.back().first, 2);
    EXPECT_EQ(seen.back().second, (Vec2{100, 0}));
    EXPECT_NEAR(seen[4].second.x, 40, 1e-3);  // 0.2 s of 0.5 s along the path
    EXPECT_TRUE(player.Done());
}

TEST(Replay, NetworkEventsSwitchTheNetworkInOrder) {
    std::vector<ReplayEvent> events;
    std::string error;
    ASSERT_TRUE(ParseReplay(R"({"t":0.2,"type":"network-online"}
{"t":0.1,"type":"network-offline"}
{"t":0.3,"type":"network-offline"})",
                            events, error))
        << error;
    ReplayPlayer player(events);
    std::vector<bool> seen;
    ReplayHost host;
    host.network = [&](bool online) { seen.push_back(online); };
    // Sorted by time the events are offline at 0.1, online at 0.2 and offline at 0.3, which gives
    // false, true, false.
    for (int frame = 0; frame <= 4; ++frame) player.Step(frame * 0.1, host);
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
}

// Options taken silently before: an empty data folder (which meant the player's own) and frame
// times no run can use.
TEST(Options, FolderNamesAndTheFrameTimeAreChecked) {
    struct Case {
        std::vector<const char*> args;
        bool ok;
    };
    // Both ends of the range, 0.001 and 1, are accepted; nan needs its own case because it
    // compares false with either bound.
    for (const Case& c :
         {Case{{"vindrel", "--fixed-dt", "0.001"}, true}, Case{{"vindrel", "--fixed-dt", "1"}, true},
          Case{{"vindrel", "--fixed-dt", "1e-300"}, false}, Case{{"vindrel", "--fixed-dt", "0.0009"}, false},
          Case{{"vindrel", "--fixed-dt", "1.5"}, false}, Case{{"vindrel", "--fixed-dt", "nan"}, false},
          Case{{"vindrel", "--data-dir", ""}, false}, Case{{"vindrel", "--data-dir", "d"}, true},
          Case{{"vindrel", "--out-dir", ""}, false}, Case{{"vindrel", "--out-dir", "o"}, true}}) {
        SCOPED_TRACE(std::string(c.args[1]) + " " + c.args[2]);
        Options o;
        std::string error;
        std::vector<char*> argv;
        // ParseOptions takes writable pointers, but these are string literals, so it must not
        // write through them.
        for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
        EXPECT_EQ(ParseOptions(int(argv.size()), argv.data(), o, error), c.ok);
        EXPECT_EQ(error.empty(), c.ok) << error;
    }
}

TEST(Options, TheNetworkIsOnlineOrOffline) {
    struct Case {
        std::vector<const char*> args;
        bool ok;
        std::string network;
    };
    for (const Case& c :
         {Case{{"vindrel", "--headless"}, true, ""}, Case{{"vindrel", "--network", "online"}, true, "online"},
          Case{{"vindrel", "--network", "offline"}, true, "offline"},
          Case{{"vindrel", "--network", "wifi"}, false, ""}, Case{{"vindrel", "--network"}, false, ""}}) {
        // The last argument names the case, since the one with a missing value has no third
        // argument.
        SCOPED_TRACE(c.args.back());
        Options o;
        std::string error;
        std::vector<char*> argv;
        for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
        EXPECT_EQ(ParseOptions(int(argv.size()), argv.data(), o, error), c.ok) << error;
        if (c.ok) {
            EXPECT_EQ(o.network, c.network);
        }
    }
}

}  // namespace
}  // namespace vindrel
