// The replay format is parsed and played by the app; its logic is plain and tested here.
#include "app/replay.h"

#include <gtest/gtest.h>

#include "app/options.h"

namespace vindrel {
namespace {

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
         }) {
        events.clear();
        EXPECT_FALSE(ParseReplay(text, events, error)) << text;
        EXPECT_EQ(error.rfind("replay line " + std::to_string(line) + ":", 0), 0u) << error;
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
    EXPECT_DOUBLE_EQ(player.EndTime(), 1.0);
    std::vector<std::pair<int, Vec2>> seen;
    ReplayHost host;
    host.pointer = [&](int type, Vec2 at) { seen.push_back({type, at}); };
    host.locate = [](const std::string&, Vec2& at) {
        at = {5, 5};
        return true;
    };
    for (int frame = 0; frame <= 12; ++frame) player.Step(frame * 0.1, host);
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
    for (int frame = 0; frame <= 4; ++frame) player.Step(frame * 0.1, host);
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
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
