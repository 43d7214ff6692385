// The small link widgets: the link button, the privacy button of the first start, the network
// warning and the component that keeps its object across scene loads.
#include <optional>

#include "backends/headless/headless_reachability.h"
#include "game/foundation/pref_keys.h"
#include "game/ui/dont_destroy_script.h"
#include "game/ui/network_checker.h"
#include "game/ui/privacy_policy_button.h"
#include "game/ui/telop_localization.h"
#include "game/ui/url_link.h"
#include "support/game_fixture.h"
#include "support/url_recorder.h"

namespace vindrel {
namespace {

// Puts the widgets into the fixture's world and judges them by what they leave outside themselves:
// recorded addresses, stored preferences, active flags, sprites and log lines. LinksTest installs
// the recorder as the world's urlOpener before a test body runs, so opened addresses land in a
// list. Link clicks are called directly and checked at once, while the other widgets need frames
// or seconds from the runner first.
struct LinksTest : test::GameFixture {
    test::UrlRecorder urls;
    LinksTest() { world.services().urlOpener = &urls; }
};

TEST_F(LinksTest, ALinkOpensItsAddressThenTellsItsListeners) {
    UrlLink& link = world.CreateObject("FollowLink").AddComponent<UrlLink>();
    link._url = "https://vindrel.example/follow";
    link.OnClick();  // nobody listens: the page opens all the same
    EXPECT_EQ(urls.opened, std::vector<std::string>{"https://vindrel.example/follow"});

    // Declared before the subscriptions and so destroyed after them, since both callbacks write to
    // it.
    std::vector<std::string> order;
    // Reading the last opened address inside the callback proves the order: had the listeners been
    // told first, this would still say "follow" and not "follow2".
    Subscription a =
        link.OnClickLink.Subscribe([&](Unit) { order.push_back("a after " + urls.opened.back()); });
    Subscription b = link.OnClickLink.Subscribe([&](Unit) { order.push_back("b"); });
    link._url = "https://vindrel.example/follow2";
    link.OnClick();
    EXPECT_EQ(order, (std::vector<std::string>{"a after https://vindrel.example/follow2", "b"}));

    // An address the platform cannot open, or none at all: logged, and the tap still counts.
    struct Case {
        const char* url;
        bool refuse;
        const char* logged;
    };
    for (const Case& c : {Case{"https://vindrel.example/x", true,
                               "UrlLink FollowLink: the platform did not open https://vindrel.example/x"},
                          Case{"", false, "UrlLink FollowLink: no address set, nothing to open"}}) {
        SCOPED_TRACE(c.url);
        order.clear();
        urls.refuse = c.refuse;
        link._url = c.url;
        link.OnClick();
        EXPECT_TRUE(runner.log().Contains(c.logged));
        // Two entries again after the clear, one from each listener, though no page was opened.
        EXPECT_EQ(order.size(), 2u);
    }
}

TEST_F(LinksTest, ThePrivacyButtonShowsOnTheFirstStartOnly) {
    // The button's mark lies under a prefixed key; with any other string the delete below would
    // miss it and one case would leak into the next.
    const std::string key = std::string("Zorva_") + PrefKeys::HAS_SHOW_THE_BTN_KEY;
    struct Case {
        const char* what;
        bool oneTime;
        std::optional<int> storedBefore;
        bool shown;
        std::optional<int> storedAfter;
    };
    for (const Case& c :
         {Case{"first start", true, std::nullopt, true, 1}, Case{"second start", true, 1, false, 1},
          Case{"shown once, whatever the value", true, 5, false, 1},
          Case{"not one-time", false, std::nullopt, true, std::nullopt},
          Case{"not one-time, shown before", false, 1, true, 1}}) {
        SCOPED_TRACE(c.what);
        // The "not one-time" case needs this: the case before it leaves a stored 1, and the key
        // must be absent both before and after.
        prefs.DeleteKey(key);
        if (c.storedBefore) prefs.SetInt(key, *c.storedBefore);
        GameObject& object = world.CreateObject("PrivacyPolicyBtn");
        // Set before the frame below, so the button acts on the case's value and not on its
        // default.
        object.AddComponent<PrivacyPolicyButton>().isShowOneTime = c.oneTime;
        runner.Frame();
        EXPECT_EQ(object.activeSelf(), c.shown);
        EXPECT_EQ(prefs.HasKey(key), c.storedAfter.has_value());
        // -1 stands for an absent key on both sides. A stored 5 comes back as 1, so a button that
        // stays hidden still writes its mark.
        EXPECT_EQ(prefs.GetInt(key, -1), c.storedAfter.value_or(-1));
        world.Destroy(object);
        runner.Frame();
    }
}

TEST_F(LinksTest, TheNetworkWarningFollowsTheNetworkAtTheNextFixedStep) {
    // The world holds only a pointer to this local, and it is set back to null before the test
    // ends.
    HeadlessReachability network;
    world.services().reachability = &network;
    GameObject& warning = world.CreateObject("WorningPanel");
    warning.SetActive(false);
    world.CreateObject("NetworkChecker").AddComponent<NetworkChecker>()._worningPanel =
        Ref<GameObject>(&warning);
    // The repeated false checks that the warning stays up while the network stays away, rather
    // than toggling at each step.
    for (bool online : {true, false, false, true, false, true}) {
        SCOPED_TRACE(online);
        network.SetOnline(online);
        runner.RunSeconds(0.03);  // at least one fixed step of 0.02 s
        EXPECT_EQ(warning.activeSelf(), !online);
    }
    // A platform that says nothing of its network never blocks the game.
    network.SetOnline(false);
    // Brings the warning up first, so that finding it hidden at the end is a real change.
    runner.RunSeconds(0.03);
    world.services().reachability = nullptr;
    // Spans several fixed steps of 0.02 s, yet the log line is expected once, not once per step.
    runner.RunSeconds(0.1);
    EXPECT_FALSE(warning.activeSelf());
    EXPECT_EQ(runner.log().Count(
                  "NetworkChecker: this platform tells nothing about its network; taken as reachable"),
              1);
}

TEST_F(LinksTest, ACaptionKeepsItsPictureOnABuildThatIsNotJapanese) {
    // The two sprites differ in a single number, 1 against 0.5, which is enough for the comparison
    // to tell which one the caption shows.
    const Sprite own{{}, {0, 0, 1, 1}, {870, 240}}, japanese{{}, {0, 0, 0.5f, 1}, {870, 240}};
    Image& caption = world.CreateObject("Telop").AddComponent<Image>();
    caption.SetSprite(own);
    TelopLocalization& telop = caption.gameObject().AddComponent<TelopLocalization>();
    telop._telop = Ref<Image>(&caption);
    telop._jpPicture = japanese;
    runner.Frame();
    EXPECT_EQ(caption.sprite(), own);
}

TEST_F(LinksTest, AKeptObjectOutlivesTheSceneItCameWith) {
    world.RegisterScene("A", [](World& w) {
        w.CreateObject("Kept").AddComponent<DontDestroyScript>();
        w.CreateObject("Gone");
    });
    world.RegisterScene("B", [](World& w) { w.CreateObject("Other"); });
    world.LoadSceneNow("A");
    runner.Frame();
    world.LoadSceneNow("B");
    runner.Frame();
    EXPECT_NE(world.FindObject("Kept"), nullptr);
    EXPECT_EQ(world.FindObject("Gone"), nullptr);
    // Shows that the second scene was really built, so the missing "Gone" comes from the change of
    // scene.
    EXPECT_NE(world.FindObject("Other"), nullptr);
}

}  // namespace
}  // namespace vindrel
