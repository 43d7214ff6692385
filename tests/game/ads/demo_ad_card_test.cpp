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
    std::shared_ptr<FakeSource> source = std::make_shared<FakeSource>();
    DemoAdCard& card = DemoAdCard::Create(world, source);

    GameObject* Find(const char* path) { return card.gameObject().Find(path); }
    bool Shown(const char* button) {
        GameObject* o = Find((std::string("Card/Panel/") + button).c_str());
        return o && o->activeInHierarchy();
    }
    std::string Info() { return Find("Card/Panel/Info")->GetComponent<Text>()->text(); }
    void Press(const char* button) {
        Find((std::string("Card/Panel/") + button).c_str())->GetComponent<Button>()->Click();
    }
};

TEST_F(DemoAdCardTest, FollowsTheSourceAndSendsTheButtons) {
    using Kind = DemoAdState::Kind;
    runner.Frame();
    EXPECT_FALSE(card.showing());

    source->state = {Kind::Interstitial, "stage_over", 1.2};
    runner.Frame();
    EXPECT_TRUE(card.showing());
    EXPECT_TRUE(Shown("BtnClose"));
    EXPECT_FALSE(Shown("BtnWatch"));
    EXPECT_FALSE(Shown("BtnSkip"));
    EXPECT_EQ(Info(), "Demo advertisement at \"stage_over\".\nCloses in 2 s.");
    Press("BtnClose");

    source->state = {Kind::RewardedOffer, "get_tips", 0};
    runner.Frame();
    EXPECT_TRUE(Shown("BtnWatch"));
    EXPECT_TRUE(Shown("BtnSkip"));
    EXPECT_FALSE(Shown("BtnClose"));
    Press("BtnWatch");

    source->state = {Kind::RewardedPlaying, "get_tips", 2.5};
    runner.Frame();
    EXPECT_EQ(Info(), "Playing... reward in 3 s.");
    EXPECT_FALSE(Shown("BtnWatch"));
    Press("BtnSkip");
    EXPECT_EQ(source->presses, (std::vector<std::string>{"close", "watch", "skip"}));

    source->state = {};
    runner.Frame();
    EXPECT_FALSE(card.showing());
}

TEST_F(DemoAdCardTest, StaysOverTheGameAcrossSceneLoads) {
    world.RegisterScene("Game", [](World& w) { w.CreateObject("Canvas"); });
    world.LoadScene("Game");
    runner.Frame();
    std::vector<GameObject*> roots = world.Roots();
    ASSERT_FALSE(roots.empty());
    EXPECT_EQ(roots.back(), &card.gameObject());  // drawn after the scene's objects
}

}  // namespace
}  // namespace vindrel
