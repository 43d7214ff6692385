// What the substitute SDK records and answers besides ads: the journal, configuration reads
// from its settings file, and the pages it opens.
#include "android_side/side_fixture.h"

namespace vindrel::test {
namespace {

// Drives the substitute SDK through its Java method names and checks what it leaves behind:
// journal entries, typed answers from a settings file, and addresses handed to a UrlOpener. A test
// fills an AndroidSideOptions and passes it to Start, which registers the side and completes init,
// so the settings path, default addresses and opener have to be set before that call. Requests
// then go in through jo, and results are read back from side, log or the opener. The test of
// unusable settings files calls the loader directly, without Start.
class RecordsTest : public SideFixture {};

class FakeOpener final : public UrlOpener {
  public:
    bool Open(std::string_view url) override {
        // Stores an owned string, since the view need not outlive the call.
        opened.emplace_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

TEST_F(RecordsTest, JournalRecordsEveryEventAndLevelWithParamsAndTime) {
    Start(Unpaced({AdsModeKind::Instant, 0}));
    // "b" goes in before "a" so that a journal sorting its keys would fail the ordered comparisons
    // below.
    JavaObject map = runtime.NewObject("java.util.HashMap");
    map.Call("put", {"b", "2"});
    map.Call("put", {"a", "1"});
    jo.Call("levelStart", {"12"});
    // Time moves only here on the manual executor: levelStart is stamped 0.0 and later entries
    // 1.5.
    executor.Advance(1.5);
    jo.Call("onEvent", {"click_setting"});
    jo.Call("onEvent", {"stage_draw", "stage_level", "12"});
    jo.Call("onEvent", {"two", "k1", "v1", "k2", "v2"});
    jo.Call("onEvent", {"dict", map});
    jo.Call("levelEnd", {"12", true});
    jo.Call("LogTrackingEvent", {2});

    std::vector<JournalEntry> e = side->Journal().Entries();
    // One levelStart, four onEvent, one levelEnd and one LogTrackingEvent; the init done by Start
    // adds no entry.
    ASSERT_EQ(e.size(), 7u);
    EXPECT_EQ(e[0].kind, JournalKind::LevelStart);
    EXPECT_EQ(e[0].params, (std::vector<std::pair<std::string, std::string>>{{"level", "12"}}));
    EXPECT_DOUBLE_EQ(e[0].time, 0.0);
    EXPECT_EQ(e[1].name, "click_setting");
    EXPECT_TRUE(e[1].params.empty());
    EXPECT_DOUBLE_EQ(e[1].time, 1.5);
    EXPECT_EQ(e[2].params, (std::vector<std::pair<std::string, std::string>>{{"stage_level", "12"}}));
    EXPECT_EQ(e[3].params, (std::vector<std::pair<std::string, std::string>>{{"k1", "v1"}, {"k2", "v2"}}));
    EXPECT_EQ(e[4].params, (std::vector<std::pair<std::string, std::string>>{{"b", "2"}, {"a", "1"}}));
    EXPECT_EQ(e[5].params,
              (std::vector<std::pair<std::string, std::string>>{{"level", "12"}, {"success", "true"}}));
    EXPECT_EQ(e[6].kind, JournalKind::Tracking);
    EXPECT_EQ(side->Journal().Count("stage_draw"), 1);

    // The ordered JSON type keeps insertion order, so comparing dumped text also checks the order
    // of keys.
    nlohmann::ordered_json dump = side->ToJson();
    EXPECT_EQ(dump["mode"], "instant");
    EXPECT_EQ(dump["stats"]["initCalls"], 1);
    // Still 1 although Start cleared the recorder after init: the side keeps its own callback
    // counts.
    EXPECT_EQ(dump["callbacks"]["proxy.onInitSuccess"], 1);
    EXPECT_EQ(dump["journal"][2].dump(),
              R"({"kind":"event","name":"stage_draw","params":{"stage_level":"12"},"time":1.5})");
    EXPECT_EQ(dump["journal"][4]["params"].dump(), R"({"b":"2","a":"1"})");
}

TEST_F(RecordsTest, ConfigReadsComeFromTheSettingsFileWithDefaults) {
    // Unpaced sets both interstitial limits to 0, so the 5 and 12.5 read below can only come from
    // the file.
    AndroidSideOptions o = Unpaced({AdsModeKind::Instant, 0});
    o.settingsPath = WriteFile("config.json", R"({
        "interstitialFirstLevel": 5, "interstitialMinIntervalSeconds": 12.5,
        "config": { "NewUserAdsCount": 4, "AsText": "17", "Name": "Gleamwick", "Flag": true,
                    "FlagText": "false", "Big": 1e12, "List": [1, 2] } })");
    Start(o);
    EXPECT_EQ(side->Settings().interstitialFirstLevel, 5);
    EXPECT_DOUBLE_EQ(side->Settings().interstitialMinIntervalSeconds, 12.5);
    EXPECT_EQ(jo.CallInt("getConfigInt", {"NewUserAdsCount", 9}), 4);
    // Text holding a whole number converts; "Name" below does not, and falls back to 9 with a log
    // line.
    EXPECT_EQ(jo.CallInt("getConfigInt", {"AsText", 9}), 17);
    EXPECT_EQ(jo.CallInt("getConfigInt", {"Missing", 9}), 9);
    EXPECT_EQ(jo.CallInt("getConfigInt", {"Big", 9}), 9);  // out of int range
    EXPECT_EQ(jo.CallInt("getConfigInt", {"Name", 9}), 9);
    EXPECT_TRUE(log.Contains("[WBNProxyJava] getConfigInt: 'Name' is not an int (\"Gleamwick\"); default 9"));
    EXPECT_EQ(jo.CallString("getConfigString", {"Name", "x"}), "Gleamwick");
    EXPECT_EQ(jo.CallString("getConfigString", {"NewUserAdsCount", "x"}), "4");
    EXPECT_EQ(jo.CallString("getConfigString", {"Missing", "x"}), "x");
    // A null default comes back as null, not as an empty string.
    EXPECT_EQ(jo.CallString("getConfigString", {"Missing", nullptr}), std::nullopt);
    EXPECT_EQ(jo.CallString("getConfigString", {"List", "x"}), "x");
    EXPECT_TRUE(jo.CallBool("getConfigBool", {"Flag", false}));
    // The default is the opposite of the stored value, so a fallback could not pass for a
    // successful read.
    EXPECT_FALSE(jo.CallBool("getConfigBool", {"FlagText", true}));
    EXPECT_TRUE(jo.CallBool("getConfigBool", {"Name", true}));
    EXPECT_FALSE(jo.CallBool("getConfigBool", {"Missing", false}));
}

TEST_F(RecordsTest, BrokenOrMissingSettingsFileLogsAndKeepsTheDefaults) {
    struct Case {
        const char* name;
        const char* text;  // null: no file at all
        const char* line;
    };
    const Case cases[] = {
        {"broken", R"({"config": {"A": 1,)", "is not a JSON object; using the defaults"},
        {"array", "[1, 2]", "is not a JSON object; using the defaults"},
        {"missing", nullptr, "using the defaults"},
        {"wrong types", R"({"interstitialFirstLevel": "soon", "config": 3, "privacyUrl": 7, "extra": 1})",
         "settings: \"interstitialFirstLevel\" must be an int; kept 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each case keeps an earlier case's message from satisfying this one.
        LogCapture capture;
        AndroidSideSettings defaults;
        // Differs from the built-in value, showing that the defaults passed in survive, even when
        // the file gives privacyUrl as 7.
        defaults.privacyUrl = "https://example.org/privacy";
        std::string path = c.text ? WriteFile(std::string(c.name) + ".json", c.text)
                                  : ::testing::TempDir() + "android_side_no_such_file.json";
        AndroidSideSettings s = LoadAndroidSideSettings(path, defaults, SideLog(&capture));
        EXPECT_EQ(s.interstitialFirstLevel, 3);
        EXPECT_EQ(s.privacyUrl, "https://example.org/privacy");
        EXPECT_TRUE(s.config.empty());
        // The broken file has "A": 1 before it is cut off; getting 6 shows that nothing is kept
        // from a partial parse.
        EXPECT_EQ(s.ConfigInt("A", 6, SideLog(&capture)), 6);
        bool found = false;
        for (const std::string& line : capture.Texts()) found |= line.find(c.line) != std::string::npos;
        EXPECT_TRUE(found) << c.line;
    }
}

TEST_F(RecordsTest, PagesOpenOnlyWebAddresses) {
    FakeOpener opener;
    AndroidSideOptions o = Unpaced({AdsModeKind::Instant, 0});
    o.urlOpener = &opener;
    o.defaults.privacyUrl = "https://example.org/privacy";
    o.defaults.agreementUrl = "javascript:alert(1)";
    o.defaults.moreGamesUrl = "file:///etc/passwd";
    Start(o);
    jo.Call("openPrivacy");
    jo.Call("openPrivacyDialog");
    jo.Call("openAgreement");
    jo.Call("moreGames");
    jo.Call("review");  // no address configured
    // The scheme is matched without regard to case, and the address reaches the opener unchanged.
    jo.Call("openUrlBrowser", {"HTTP://Example.org/x"});
    // Refused for the space, despite its http scheme.
    jo.Call("openWebUrl", {"http://example.org/a b"});
    jo.Call("openWebUrl", {"intent://scan#Intent;end"});
    // An accepted scheme with no host after it is refused too.
    jo.Call("openWebUrl", {"https://"});
    // Nine calls yield three openings: both privacy methods use privacyUrl, and the third is the
    // upper-case address.
    EXPECT_EQ(opener.opened,
              (std::vector<std::string>{"https://example.org/privacy", "https://example.org/privacy",
                                        "HTTP://Example.org/x"}));
    EXPECT_TRUE(
        log.Contains("[WBNProxyJava] openAgreement: refused 'javascript:alert(1)': only http and https "
                     "addresses are opened"));
    EXPECT_TRUE(log.Contains(
        "[WBNProxyJava] moreGames: refused 'file:///etc/passwd': only http and https addresses are opened"));
    EXPECT_TRUE(log.Contains("[WBNProxyJava] review: no address configured"));
}

}  // namespace
}  // namespace vindrel::test
