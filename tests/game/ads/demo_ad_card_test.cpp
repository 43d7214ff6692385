/*
 * Tests a card that mirrors the state of a demo ad source and sends its button presses back. The
 * fake source exposes the state as a plain field, so a step sets it, runs one frame for the card
 * to read it, and then looks up the card's objects by path. Presses are recorded in order and do
 * not change the state, which leaves each transition to the test. The wording is also checked
 * directly through a static function, without running a frame.
 */
#include "game/ads/demo_ad_card.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "support/game_fixture.h"

namespace vindrel {
namespace {

class FakeSource final : public DemoAdSource {
  public:
    DemoAdState Current() const override { return state; }
    void Close() override { presses.push_back("close"); }
    void Watch() override { presses.push_back("watch"); }
    void Skip() override { presses.push_back("skip"); }
    DemoAdState state;
    std::vector<std::string> presses;
};

struct DemoAdCardTest : test::GameFixture {
    // Must stay above card: members are initialized in declaration order, and the card is created
    // with this source.
    std::shared_ptr<FakeSource> source = std::make_shared<FakeSource>();
    DemoAdCard& card = DemoAdCard::Create(world, source);

    GameObject* Find(const char* path) { return card.gameObject().Find(path); }
    // A button that does not exist counts as not shown, just like one that is inactive or has an
    // inactive parent.
    bool Shown(const char* button) {
        GameObject* o = Find((std::string("Card/Panel/") + button).c_str());
        return o && o->activeInHierarchy();
    }
    std::string Info() { return Find("Card/Panel/Info")->GetComponent<Text>()->text(); }
    std::string Line(const char* path) { return Find(path)->GetComponent<Text>()->text(); }
    // Every text the card shows now.
    std::string AllText() {
        std::string all;
        // The line break after each text keeps a search from matching across two neighbouring
        // texts.
        for (Text* t : card.gameObject().GetComponentsInChildren<Text>()) all += t->text() + "\n";
        return all;
    }
    // Clicks the component directly, without a pointer event, so the path must exist.
    void Press(const char* button) {
        Find((std::string("Card/Panel/") + button).c_str())->GetComponent<Button>()->Click();
    }
};

TEST_F(DemoAdCardTest, FollowsTheSourceAndSendsTheButtons) {
    using Kind = DemoAdState::Kind;
    // The default state stands for no ad, so the card starts hidden.
    runner.Frame();
    EXPECT_FALSE(card.showing());

    // The remaining time is rounded up to whole seconds: 1.2 reads as 2 here, and 2.5 as 3 in the
    // playing state below.
    source->state = {Kind::Interstitial, "stage_over", 1.2};
    runner.Frame();
    EXPECT_TRUE(card.showing());
    EXPECT_TRUE(Shown("BtnClose"));
    EXPECT_FALSE(Shown("BtnWatch"));
    EXPECT_FALSE(Shown("BtnSkip"));
    EXPECT_EQ(Line("Card/Panel/Ribbon/Title"), "广告 · 演示");
    EXPECT_EQ(Line("Card/Panel/DemoNote"), "这是发行商广告的演示，不是真实广告");
    EXPECT_EQ(Line("Card/Panel/Countdown"), "2 秒后自动关闭");
    EXPECT_EQ(AllText().find("stage_over"), std::string::npos) << "no position names on the card";
    Press("BtnClose");

    source->state = {Kind::RewardedOffer, "get_tips", 0};
    runner.Frame();
    EXPECT_EQ(Info(), "看一段视频，就能看到这一关的提示。");
    EXPECT_EQ(AllText().find("get_tips"), std::string::npos);
    EXPECT_TRUE(Shown("BtnWatch"));
    EXPECT_TRUE(Shown("BtnSkip"));
    EXPECT_FALSE(Shown("BtnClose"));
    Press("BtnWatch");

    source->state = {Kind::RewardedPlaying, "get_tips", 2.5};
    runner.Frame();
    EXPECT_EQ(Line("Card/Panel/Countdown"), "还剩 3 秒");
    EXPECT_FALSE(Shown("BtnWatch"));
    Press("BtnSkip");
    // Comparing the whole list shows that each press reached its own method once, including a skip
    // while the video was playing.
    EXPECT_EQ(source->presses, (std::vector<std::string>{"close", "watch", "skip"}));

    source->state = {};
    runner.Frame();
    EXPECT_FALSE(card.showing());
}

// Each reward offer says what its video gives; an unknown position still reads as a reward.
TEST_F(DemoAdCardTest, OffersSayWhatTheVideoGivesInTheGamesWords) {
    using Kind = DemoAdState::Kind;
    const std::pair<const char*, const char*> cases[] = {
        {"new_pen_reward", "看一段视频，就能马上用上这支新画笔。"},
        {"pen_store", "看一段视频，这支画笔就归你了。"},
        {"room_reward", "看一段视频，就能把这件家具搬进小屋。"},
        {"debug_position_x", "看一段视频，就能领取奖励。"},
    };
    for (const auto& [position, words] : cases) {
        EXPECT_EQ(DemoAdCard::WordsFor({Kind::RewardedOffer, position, 0}).info, words) << position;
        EXPECT_EQ(DemoAdCard::WordsFor({Kind::RewardedOffer, position, 0}).title, "奖励视频 · 演示");
    }
    // Rounding up keeps a running countdown from reading 0 too early: 0.2 gives 1. A time below
    // zero is held at 0, so -3 never shows as a negative number.
    EXPECT_EQ(DemoAdCard::WordsFor({Kind::Interstitial, "stage_over", 0.2}).countdown, "1 秒后自动关闭");
    EXPECT_EQ(DemoAdCard::WordsFor({Kind::RewardedPlaying, "get_tips", -3}).countdown, "还剩 0 秒");
}

TEST_F(DemoAdCardTest, StaysOverTheGameAcrossSceneLoads) {
    world.RegisterScene("Game", [](World& w) { w.CreateObject("Canvas"); });
    world.LoadScene("Game");
    runner.Frame();
    std::vector<GameObject*> roots = world.Roots();
    // Stops the test on an empty list, since calling back() on an empty vector is undefined.
    ASSERT_FALSE(roots.empty());
    EXPECT_EQ(roots.back(), &card.gameObject());  // drawn after the scene's objects
}

}  // namespace
}  // namespace vindrel
