// The consent panel, the first start's privacy button, the network warning and the promotion
// clip on the real game scene, headless, as a new player meets them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/headless_game.h"
#include "engine/effects/video_player.h"
#include "engine/log.h"
#include "engine/ui/text.h"
#include "game/ads/iad_manager.h"
#include "game/foundation/pref_keys.h"
#include "game/stage/automation.h"
#include "game/stage/line_drawer.h"
#include "game/stage/stage_manager.h"
#include "platform/memory_pref_store.h"
#include "support/paths.h"
#include "support/url_recorder.h"

namespace vindrel {
namespace {

nlohmann::json Shipped(const char* file) {
    std::ifstream in(test::ASSETS + "/" + file);
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str(), nullptr, false);
}

struct ConsentFlowTest : ::testing::Test {
    MemoryPrefStore prefs;
    test::UrlRecorder urls;
    LogCapture log;
    std::unique_ptr<HeadlessGame> game;

    // A start of the game as a player: the panel shows when the store has no consent.
    void Start() {
        game =
            std::make_unique<HeadlessGame>(HostServices{.prefs = &prefs, .urlOpener = &urls}, test::ASSETS);
        game->SetConsent(HeadlessGame::Consent::Ask);
        game->LoadScene("GameScene");
    }
    bool Shown(const std::string& path) {
        GameObject* o = game->world().FindObject(path);
        return o && o->activeInHierarchy();
    }
    bool SdkStarted() { return log.Contains("init ----- 00"); }
    void Solve() {
        const std::vector<Vec2> points = CurrentAnswerLine(game->world());
        game->Stroke(points);
        game->Frame();
    }
};

TEST_F(ConsentFlowTest, ANewPlayerMeetsTheConsentPanelFirstAndNeverAgain) {
    Start();
    game->RunSeconds(1);
    EXPECT_TRUE(Shown("Canvas/ConsentPanel"));
    for (const char* held : {"Canvas/Stage", "Canvas/LineDrawer", "Canvas/BtnHint", "Canvas/DayPlate"})
        EXPECT_FALSE(Shown(held)) << held;
    EXPECT_FALSE(SdkStarted());
    EXPECT_FALSE(game->world().FindObjectOfType<IAdManager>()->enabled());
    EXPECT_FALSE(log.Contains("[WBNSDKNative] NotifyGameStart _level : 1"));  // no day reported yet

    ASSERT_TRUE(game->Click("GdprOkBtn"));
    EXPECT_FALSE(Shown("Canvas/ConsentPanel"));
    EXPECT_EQ(prefs.GetInt(PrefKeys::GDPR_OK, -1), 0);
    EXPECT_TRUE(SdkStarted());
    EXPECT_TRUE(log.Contains("[WBNSDKNative] NotifyGameStart _level : 1"));
    // Day 1 as it always starts: what the day does not show is hidden again before it is drawn.
    EXPECT_TRUE(Shown("Canvas/BtnHint"));
    EXPECT_FALSE(Shown("Canvas/BtnNext"));
    EXPECT_FALSE(Shown("Canvas/MyAppVideoClip"));
    Solve();
    EXPECT_TRUE(game->stage().isSucceeded);

    // A restart: no panel, and the SDK starts at the first frame.
    game.reset();
    log.Clear();
    Start();
    EXPECT_FALSE(Shown("Canvas/ConsentPanel"));
    EXPECT_TRUE(Shown("Canvas/Stage"));
    EXPECT_TRUE(SdkStarted());
}

TEST_F(ConsentFlowTest, ThePrivacyButtonShowsOnTheFirstStartOnly) {
    Start();
    ASSERT_TRUE(game->Click("GdprOkBtn"));
    EXPECT_TRUE(Shown("Canvas/PrivacyPolicyBtn"));
    game.reset();
    Start();
    EXPECT_FALSE(Shown("Canvas/PrivacyPolicyBtn"));
}

// Every address the game opens comes from the shipped settings: the legal pages from the SDK
// side's file (the consent panel's links hold the same values), the store page from the game's.
TEST_F(ConsentFlowTest, EveryOpenedAddressComesFromTheSettings) {
    const nlohmann::json sdk = Shipped("sdk_settings.json"), settings = Shipped("settings.json");
    Start();
    struct Case {
        const char* button;
        std::string url;
    };
    const Case panel[] = {{"GdprTermsBtn", sdk["agreementUrl"]}, {"GdprPrivacyBtn", sdk["privacyUrl"]}};
    for (const Case& c : panel) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(game->Click(c.button));
        EXPECT_EQ(urls.opened.back(), c.url);
    }
    ASSERT_TRUE(game->Click("GdprOkBtn"));
    ASSERT_TRUE(game->Click("PrivacyPolicyBtn"));
    EXPECT_TRUE(log.Contains("隐私链接按钮点击了"));
    EXPECT_EQ(urls.opened.back(), sdk["privacyUrl"]);
    Solve();
    game->RunSeconds(1.1);
    ASSERT_TRUE(game->Click("MyAppVideoClip"));
    EXPECT_EQ(urls.opened.back(), settings["OurNewAppStoreURL"]);
    EXPECT_EQ(urls.opened.size(), 4u);
    for (const std::string& url : urls.opened) EXPECT_EQ(url.rfind("https://vindrel.example/", 0), 0u) << url;
}

TEST_F(ConsentFlowTest, ThePromotionClipLoopsUnderItsAppNameWhileTheNextButtonIsUp) {
    Start();
    ASSERT_TRUE(game->Click("GdprOkBtn"));
    Solve();
    game->RunSeconds(1.1);
    ASSERT_TRUE(Shown("Canvas/MyAppVideoClip"));
    EXPECT_EQ(game->world().FindObject("Canvas/MyAppVideoClip/Name")->GetComponent<Text>()->text(),
              "Gleamwick");
    VideoPlayer& player =
        *game->world().FindObject("Canvas/MyAppVideoClip/Video")->GetComponent<VideoPlayer>();
    int loops = 0;
    Subscription s = player.loopPointReached.Subscribe([&](Unit) { ++loops; });
    std::vector<int> frames;
    for (int i = 0; i < 150; ++i) {  // 2.5 s: two passes of 1.2 s
        game->Frame();
        if (frames.empty() || frames.back() != player.frame()) frames.push_back(player.frame());
    }
    EXPECT_EQ(loops, 2);
    ASSERT_GE(frames.size(), 25u);
    for (size_t i = 1; i < frames.size(); ++i)
        EXPECT_EQ(frames[i], (frames[i - 1] + 1) % 12) << "twelve frames in order, then the first again";
}

TEST_F(ConsentFlowTest, TheNetworkWarningFollowsTheNetwork) {
    Start();
    ASSERT_TRUE(game->Click("GdprOkBtn"));
    for (bool online : {false, true, false, true}) {
        SCOPED_TRACE(online);
        game->network().SetOnline(online);
        game->RunSeconds(0.05);
        EXPECT_EQ(Shown("WorningPanel"), !online);
    }
    // While it is up the day plays on (a kept game plays offline): the notice takes no touch.
    game->network().SetOnline(false);
    game->RunSeconds(0.05);
    ASSERT_TRUE(Shown("WorningPanel"));
    Solve();
    EXPECT_TRUE(game->stage().isSucceeded);
}

// The command line's network: --network sets it for the run, the replay's events switch it.
TEST(NetworkCommandLine, TheWarningFollowsTheOptionAndTheReplay) {
    namespace fs = std::filesystem;
    std::string dir = (fs::temp_directory_path() / "vindrel-network-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    struct Case {
        const char* what;
        std::string options;
        std::string replay;
        bool warning;
    };
    const Case cases[] = {
        {"default", "", "", false},
        {"offline", "--network offline", "", true},
        {"online", "--network online", "", false},
        {"offline, then back", "--network offline", R"({"t":0.2,"type":"network-online"})", false},
        {"online, then lost", "", R"({"t":0.2,"type":"network-offline"})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string replay = dir + "/replay.jsonl", scene = dir + "/scene.json";
        std::ofstream(replay) << c.replay << "\n";
        const std::string run = std::string(VINDREL_BINARY_DIR) +
                                "/src/vindrel --headless --scene GameScene --data-dir '" + dir +
                                "/data' --frames 40 --replay '" + replay + "' --dump-scene '" + scene + "' " +
                                c.options + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(run.c_str()), 0);
        std::ifstream in(scene);
        std::stringstream text;
        text << in.rdbuf();
        const nlohmann::json dump = nlohmann::json::parse(text.str(), nullptr, false);
        bool shown = false, found = false;
        for (const nlohmann::json& o : dump["objects"])
            if (o["path"] == "NetworkCanvas/WorningPanel") {
                found = true;
                shown = o["active"].get<bool>();
            }
        EXPECT_TRUE(found);
        EXPECT_EQ(shown, c.warning);
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace vindrel
