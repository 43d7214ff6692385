// The sliding switch: drawn without animation at start, a click animates the track over
// 0.36 s and the knob over 0.18 s and tells the listeners, SetValue tells nobody, and a click
// during an animation starts from where the last one was going.
#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/ui/image.h"
#include "game/ui/toggle_mobile_ui.h"
#include "support/game_fixture.h"

namespace vindrel {
namespace {

constexpr float KNOB_X = 48;

struct ToggleTest : test::GameFixture {
    ToggleMobileUI& toggle = Make();
    std::vector<bool> told;
    Subscription listening = toggle.OnValueChanged.Subscribe([this](bool v) { told.push_back(v); });

    ToggleMobileUI& Make() {
        GameObject& track = world.CreateObject("Toggle");
        Image& image = track.AddComponent<Image>();
        GameObject& knob = world.CreateObject("Knob", &track);
        knob.transform().SetAnchoredPosition({KNOB_X, 0});
        ToggleMobileUI& t = track.AddComponent<ToggleMobileUI>();
        t.backgroundImage = Ref<Image>(&image);
        t.handle = Ref<GameObject>(&knob);
        return t;
    }
    float KnobX() { return toggle.handle->transform().anchoredPosition().x; }
    Color Track() { return toggle.backgroundImage->color(); }
};

void ExpectColor(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4f);
    EXPECT_NEAR(actual.g, expected.g, 1e-4f);
    EXPECT_NEAR(actual.b, expected.b, 1e-4f);
}

TEST_F(ToggleTest, TheValueSetBeforeStartIsDrawnAtStartWithoutAnimationOrTelling) {
    for (bool value : {true, false}) {
        SCOPED_TRACE(value);
        ToggleMobileUI& fresh = Make();
        fresh.SetValue(value);
        runner.Frame();
        EXPECT_TRUE(fresh.isStarted);
        EXPECT_EQ(fresh.handlePosX, KNOB_X);
        EXPECT_EQ(fresh.handle->transform().anchoredPosition().x, value ? KNOB_X : -KNOB_X);
        ExpectColor(fresh.backgroundImage->color(),
                    value ? ToggleMobileUI::ON_BG_COLOR : ToggleMobileUI::OFF_BG_COLOR);
    }
    EXPECT_TRUE(told.empty());
}

TEST_F(ToggleTest, AClickSlidesTheKnobInHalfTheTimeTheTrackTakesAndTellsTheNewValue) {
    toggle.SetValue(true);
    runner.Frame();
    toggle.SwitchToggle();
    EXPECT_FALSE(toggle.Value);
    EXPECT_EQ(told, std::vector<bool>{false});
    runner.RunSeconds(0.09);
    EXPECT_LT(KnobX(), KNOB_X - 1);
    EXPECT_GT(KnobX(), -KNOB_X + 1);
    runner.RunSeconds(0.1);  // 0.19 s in: the knob is there, the track still fading
    EXPECT_EQ(KnobX(), -KNOB_X);
    EXPECT_LT(Track().r, ToggleMobileUI::OFF_BG_COLOR.r - 0.01f);
    runner.RunSeconds(0.2);
    ExpectColor(Track(), ToggleMobileUI::OFF_BG_COLOR);
    EXPECT_EQ(told, std::vector<bool>{false});
}

TEST_F(ToggleTest, SetValueAfterStartDrawsAtOnceAndTellsNobody) {
    runner.Frame();
    toggle.SetValue(true);
    EXPECT_EQ(KnobX(), KNOB_X);
    ExpectColor(Track(), ToggleMobileUI::ON_BG_COLOR);
    toggle.SetValue(false);
    EXPECT_EQ(KnobX(), -KNOB_X);
    EXPECT_TRUE(told.empty());
}

// The second click completes the first animation at once, so its own slide starts from the
// first one's end and the switch ends, drawn, where it began.
TEST_F(ToggleTest, TwoQuickClicksEndInTheStartingStateFromTheFirstAnimationsEnd) {
    toggle.SetValue(true);
    runner.Frame();
    toggle.SwitchToggle();
    runner.RunSeconds(0.05);
    toggle.SwitchToggle();
    EXPECT_EQ(KnobX(), -KNOB_X) << "the first slide jumped to its end";
    ExpectColor(Track(), ToggleMobileUI::OFF_BG_COLOR);
    runner.RunSeconds(0.05);
    EXPECT_GT(KnobX(), -KNOB_X + 1);
    runner.RunSeconds(0.4);
    EXPECT_TRUE(toggle.Value);
    EXPECT_EQ(KnobX(), KNOB_X);
    ExpectColor(Track(), ToggleMobileUI::ON_BG_COLOR);
    EXPECT_EQ(told, (std::vector<bool>{false, true}));
}

TEST_F(ToggleTest, ItStillSlidesWhileTheGameClockIsPaused) {
    runner.Frame();
    world.time().timeScale = 0;
    toggle.SwitchToggle();
    runner.RunSeconds(0.4);
    EXPECT_EQ(KnobX(), KNOB_X);
    ExpectColor(Track(), ToggleMobileUI::ON_BG_COLOR);
}

}  // namespace
}  // namespace vindrel
