// The consent panel: what it holds back until the player accepts, and never again after.
#include "game/ui/gdpr_manager.h"

#include "game/foundation/pref_keys.h"
#include "support/game_fixture.h"
#include "support/recorder.h"
#include "support/url_recorder.h"

namespace vindrel {
namespace {

struct ConsentTest : test::GameFixture {
    std::vector<std::string> calls;
    test::UrlRecorder urls;
    bool debug = false;
    struct Scene {
        GDPRManager* consent = nullptr;
        GameObject* play = nullptr;
        test::Recorder* ads = nullptr;
    } scene;

    ConsentTest() {
        world.services().urlOpener = &urls;
        // The held component comes first in the scene, and still never starts before consent.
        world.RegisterScene("Game", [this](World& w) {
            test::Recorder& ads = w.CreateObject("Ads").AddComponent<test::Recorder>(&calls, "Ads");
            ads.recordUpdates = false;
            GameObject& play = w.CreateObject("Play");
            GDPRManager& consent = w.CreateObject("Consent").AddComponent<GDPRManager>();
            consent.debug = debug;
            consent.TermsOfUseURL = "https://vindrel.example/terms";
            consent.PrivacyPolicyURL = "https://vindrel.example/privacy";
            consent.StopObjects = {Ref<GameObject>(&play)};
            consent.StopComponent = {Ref<Component>(&ads)};
            scene = {&consent, &play, &ads};
        });
        world.RegisterScene("Empty", [](World&) {});
    }
    // The recorder goes before the list it writes to.
    ~ConsentTest() override { world.LoadSceneNow("Empty"); }
    // A start of the game: the scene is built and its first frame runs.
    void Start() {
        calls.clear();
        world.LoadSceneNow("Game");
        runner.Frame();
    }
    bool Asking() const { return scene.consent->gameObject().activeSelf(); }
    bool AdsStarted() const { return std::count(calls.begin(), calls.end(), "Ads.Start") == 1; }
};

TEST_F(ConsentTest, HoldsTheGameBackUntilOkAndNeverAgainAfter) {
    Start();
    EXPECT_TRUE(Asking());
    EXPECT_FALSE(scene.play->activeSelf());
    EXPECT_FALSE(scene.ads->enabled());
    runner.RunSeconds(1);
    EXPECT_FALSE(AdsStarted());
    EXPECT_FALSE(prefs.HasKey(PrefKeys::GDPR_OK));

    scene.consent->OKOnClick();
    EXPECT_FALSE(Asking());
    EXPECT_TRUE(scene.play->activeSelf());
    EXPECT_TRUE(scene.ads->enabled());
    EXPECT_EQ(prefs.GetInt(PrefKeys::GDPR_OK, -1), 0);
    runner.Frame();
    EXPECT_TRUE(AdsStarted());

    // The next start: no panel, and the held component starts in the first frame.
    Start();
    EXPECT_FALSE(Asking());
    EXPECT_TRUE(scene.play->activeSelf());
    EXPECT_TRUE(AdsStarted());
}

TEST_F(ConsentTest, OnlyWhetherTheKeyExistsCountsAndDebugAsksAtEveryStart) {
    struct Case {
        const char* what;
        std::optional<int> stored;
        bool debug;
        bool asks;
    };
    for (const Case& c : {Case{"fresh", std::nullopt, false, true}, Case{"given", 0, false, false},
                          Case{"any value", 7, false, false}, Case{"fresh, debug", std::nullopt, true, true},
                          Case{"given, debug", 0, true, true}}) {
        SCOPED_TRACE(c.what);
        prefs.DeleteKey(PrefKeys::GDPR_OK);
        if (c.stored) prefs.SetInt(PrefKeys::GDPR_OK, *c.stored);
        debug = c.debug;
        Start();
        EXPECT_EQ(Asking(), c.asks);
        EXPECT_EQ(scene.play->activeSelf(), !c.asks);
        EXPECT_EQ(scene.ads->enabled(), !c.asks);
        EXPECT_EQ(AdsStarted(), !c.asks);
    }
}

TEST_F(ConsentTest, TheTermsAndPrivacyButtonsOpenTheirPages) {
    Start();
    scene.consent->TermsOfUseOnClick();
    scene.consent->PrivacyPolicyOnClick();
    EXPECT_EQ(urls.opened,
              (std::vector<std::string>{"https://vindrel.example/terms", "https://vindrel.example/privacy"}));
    EXPECT_TRUE(Asking());  // reading the pages is not accepting them

    scene.consent->TermsOfUseURL.clear();
    scene.consent->TermsOfUseOnClick();
    EXPECT_EQ(urls.opened.size(), 2u);
    EXPECT_TRUE(runner.log().Contains("GDPRManager terms of use: no address set, nothing to open"));
}

}  // namespace
}  // namespace vindrel
