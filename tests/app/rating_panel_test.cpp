// The rating panel on the real game scene, headless: offered with the next button once the
// saved cleared level reaches day 4 and never again, stars that light up to the chosen one,
// and a submission that opens the store page (four or five stars) or the feedback mail.
#include <gtest/gtest.h>

#include "app/headless_game.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "game/stage/automation.h"
#include "game/stage/stage_manager.h"
#include "game/ui/feedback_mail.h"
#include "game/ui/rating_panel.h"
#include "platform/memory_pref_store.h"
#include "support/paths.h"
#include "support/recording_services.h"

namespace vindrel {
namespace {

struct RatingTest : ::testing::Test {
    MemoryPrefStore prefs;
    test::RecordingUrlOpener opener;
    test::FixedDeviceInfo device;
    std::unique_ptr<HeadlessGame> game;

    void Start() {
        game.reset();
        game = std::make_unique<HeadlessGame>(
            HostServices{.prefs = &prefs, .urlOpener = &opener, .device = &device}, test::ASSETS);
        game->LoadScene("GameScene");
    }
    RatingPanel& panel() { return *game->stage()._ratingPanel; }
    bool PanelShown() { return game->world().FindObject("Canvas/RatingPanel")->activeInHierarchy(); }
    // Solves the day being played and waits for the next button (and the panel with it).
    void SolveDay() {
        game->Stroke(CurrentAnswerLine(game->world()));
        game->RunSeconds(1.1);
        ASSERT_TRUE(game->stage().isSucceeded);
    }
    // The day-4 offer, open.
    void Offered() {
        prefs.SetInt("ClearedLevel", 3);
        Start();
        SolveDay();
        ASSERT_TRUE(PanelShown());
    }
    void Click(const std::string& name) {
        ASSERT_TRUE(game->Click(name)) << name;
        game->Frame();
    }
    Color StarColor(int star) {
        return game->world().FindObject("RatingStar" + std::to_string(star))->GetComponent<Image>()->color();
    }
    Button& Submit() { return *game->world().FindObject("RatingSubmitBtn")->GetComponent<Button>(); }
    Color SubmitLabel() { return Submit().gameObject().GetComponentInChildren<Text>()->color(); }
};

// Only solving day 4 offers it; the one offer is remembered under "ALREADY_RATED".
TEST_F(RatingTest, ItIsOfferedWithTheNextButtonOnlyWhenDayFourIsCleared) {
    const struct {
        int clearedBefore;  // the day played is the one after it
        int alreadyRated;   // -1: absent
        bool offered;
    } cases[] = {
        {2, -1, false}, {3, -1, true}, {4, -1, false}, {3, 1, false}, {3, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("cleared " + std::to_string(c.clearedBefore) + ", rated " +
                     std::to_string(c.alreadyRated));
        prefs.Clear();
        prefs.SetInt("ClearedLevel", c.clearedBefore);
        if (c.alreadyRated != -1) prefs.SetInt(RatingPanel::ALREADY_RATED_KEY, c.alreadyRated);
        Start();
        game->RunSeconds(0.5);
        EXPECT_FALSE(PanelShown());
        SolveDay();
        EXPECT_EQ(PanelShown(), c.offered);
        EXPECT_EQ(prefs.GetInt(RatingPanel::ALREADY_RATED_KEY, -1), c.offered ? 1 : c.alreadyRated);
    }
}

// Closed without a rating, it does not come back: not on a replay of day 4 (which offers it
// again), not after a restart.
TEST_F(RatingTest, OnceOfferedItNeverComesBack) {
    Offered();
    Click("RatingNotNowBtn");
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(opener.opened.empty());
    game->stage().Init(4);
    SolveDay();
    EXPECT_FALSE(PanelShown());
    Start();
    game->stage().Init(4);
    SolveDay();
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(prefs.GetInt("ClearedLevel"), 4);
}

TEST_F(RatingTest, StarsLightUpToTheChosenOneAndOnlyThenCanItBeSent) {
    Offered();
    EXPECT_FALSE(Submit().interactable());
    EXPECT_EQ(SubmitLabel(), panel().deactiveSubmitColor);
    const struct {
        int click;
        int rate;
    } steps[] = {{3, 3}, {3, 3}, {5, 5}, {1, 1}, {4, 4}};
    for (const auto& step : steps) {
        SCOPED_TRACE("star " + std::to_string(step.click));
        Click("RatingStar" + std::to_string(step.click));
        EXPECT_EQ(panel().rate, step.rate);
        for (int star = 1; star <= 5; ++star)
            EXPECT_EQ(StarColor(star),
                      star <= step.rate ? panel().activeStarColor : panel().deactiveStarColor)
                << "star " << star;
        EXPECT_TRUE(Submit().interactable());
        EXPECT_EQ(SubmitLabel(), panel().activeSubmitColor);
    }
    EXPECT_TRUE(opener.opened.empty()) << "choosing sends nothing";
}

TEST_F(RatingTest, LowRatingsOpenTheFeedbackMailAndHighOnesTheStorePage) {
    for (int stars = 1; stars <= 5; ++stars) {
        SCOPED_TRACE(std::to_string(stars) + " stars");
        prefs.Clear();
        opener.opened.clear();
        Offered();
        int submitted = 0;
        panel().OnSubmitted = [&] { ++submitted; };
        Click("RatingStar" + std::to_string(stars));
        Click("RatingSubmitBtn");
        EXPECT_EQ(submitted, 1);
        EXPECT_FALSE(PanelShown());
        EXPECT_EQ(prefs.GetInt(RatingPanel::ALREADY_RATED_KEY), 1);
        ASSERT_EQ(opener.opened.size(), 1u);
        if (stars < 4)
            EXPECT_EQ(opener.opened[0].rfind("mailto:support@vindrel.example?subject=Vindrel&body=", 0), 0u)
                << opener.opened[0];
        else
            EXPECT_EQ(opener.opened[0], "https://vindrel.example/store/vindrel");
    }
}

// The mail carries this device's report; whatever its text, decoding gives it back.
TEST_F(RatingTest, TheMailTextRoundTripsThroughPercentDecoding) {
    device.model = "Phone 😀 & \"Max\"";
    device.os = "OS 2?beta#1";
    device.language = "中文";
    Offered();
    Click("RatingStar2");
    Click("RatingSubmitBtn");
    ASSERT_EQ(opener.opened.size(), 1u);
    const std::string& url = opener.opened[0];
    const std::string marker = "&body=";
    const size_t body = url.find(marker);
    ASSERT_NE(body, std::string::npos);
    std::string decoded;
    for (size_t i = body + marker.size(); i < url.size(); ++i) {
        if (url[i] == '%' && i + 2 < url.size()) {
            decoded += char(std::stoi(url.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            ASSERT_TRUE(std::isalnum(static_cast<unsigned char>(url[i])) ||
                        std::string("-._~").find(url[i]) != std::string::npos)
                << "unencoded '" << url[i] << "'";
            decoded += url[i];
        }
    }
    EXPECT_EQ(decoded,
              "\n\n-----------------------------\n\n"
              "Device   : Phone 😀 & \"Max\"\n"
              "OS       : OS 2?beta#1\n"
              "Ver      : 1.1.2\n"
              "Language : 中文\n");
}

// A support address that would add its own header fields to the mail is not used.
TEST_F(RatingTest, AnUnusableSupportAddressOpensNothingAndSaysSo) {
    LogCapture log;
    Offered();
    panel().supportMail = "support@vindrel.example?cc=someone@else.example";
    Click("RatingStar1");
    Click("RatingSubmitBtn");
    EXPECT_TRUE(opener.opened.empty());
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(log.Contains(
        "RatingPanel: the support mail address \"support@vindrel.example?cc=someone@else.example\" is not "
        "usable; no mail"));
}

}  // namespace
}  // namespace vindrel
