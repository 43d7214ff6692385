// Button: clicks through the event system, listeners, interactable, state tints.
#include "engine/ui/button.h"

#include <gtest/gtest.h>

#include "engine/ui/ui_fixture.h"

namespace vindrel::test {
namespace {

// One 200 x 100 button centred on the canvas, covering y from -50 to 50; the tests pick pointer
// positions inside or outside that range. Element already supplies the Image that the button
// tints.
struct ButtonTest : UiFixture {
    void SetUp() override {
        GameObject& canvas = MakeCanvas();
        object = &Element(canvas, "Btn", {0, 0}, {200, 100});
        button = &object->AddComponent<Button>();
        image = object->GetComponent<Image>();
        runner.Frame();
    }
    // Removes the fade so that a tint can be compared exactly as soon as the state changes. The
    // colour block is copied, edited and set back whole, which keeps the other colours.
    void InstantColours() {
        ColorBlock c = button->colors();
        c.fadeDuration = 0;
        button->SetColors(c);
    }
    GameObject* object = nullptr;
    Button* button = nullptr;
    Image* image = nullptr;
};

// The tap and the direct Click() each count once for the listener and the observer. Disposing one
// subscription must leave the other working, so the next tap raises only the observer's count.
TEST_F(ButtonTest, ClicksReachListenersAndObserversUntilTheyUnsubscribe) {
    int listened = 0, observed = 0;
    Subscription a = button->AddListener([&] { ++listened; });
    Subscription b = button->OnClickAsObservable().Subscribe([&](const Unit&) { ++observed; });
    Tap({50, 20});
    button->Click();
    EXPECT_EQ(listened, 2);
    EXPECT_EQ(observed, 2);
    a.Dispose();
    Tap({50, 20});
    EXPECT_EQ(listened, 2);
    EXPECT_EQ(observed, 3);
    // Down and Up are handled when the frame runs, so the count is checked after it.
    Down({0, 0});
    Up({0, 300});  // released off the button
    runner.Frame();
    EXPECT_EQ(observed, 3);
}

TEST_F(ButtonTest, NotInteractableOrInactiveButtonsIgnoreClicks) {
    int clicks = 0;
    Subscription s = button->AddListener([&] { ++clicks; });
    InstantColours();
    button->SetInteractable(false);
    EXPECT_EQ(image->tint(), button->colors().disabledColor);
    Tap({0, 0});
    EXPECT_EQ(image->tint(), button->colors().disabledColor) << "no pressed look either";
    // Cleared so that the message found below must come from Click() and not from the earlier tap.
    runner.log().Clear();
    button->Click();
    EXPECT_TRUE(
        runner.log().Contains("Button.Click: 'Canvas/Btn' is not interactable; the click is ignored"));
    button->SetInteractable(true);
    EXPECT_EQ(image->tint(), button->colors().normalColor);
    object->SetActive(false);
    button->Click();
    EXPECT_TRUE(runner.log().Contains("Button.Click: 'Canvas/Btn' is not active; the click is ignored"));
    EXPECT_EQ(clicks, 0);
    // The same subscription works again after reactivation, so the zero above came from the
    // button's state and not from a lost listener.
    object->SetActive(true);
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, PressedTintFollowsThePointerInAndOut) {
    InstantColours();
    const ColorBlock c = button->colors();
    Down({0, 0});
    runner.Frame();
    EXPECT_EQ(image->tint(), c.pressedColor);
    Move({0, 300});
    runner.Frame();
    EXPECT_EQ(image->tint(), c.normalColor);
    // The pointer is still held, so coming back over the button restores the pressed look without
    // a new press.
    Move({0, 10});
    runner.Frame();
    EXPECT_EQ(image->tint(), c.pressedColor);
    // Released over the button: the tint goes back to normal although the pointer hasn't left.
    Up({0, 10});
    runner.Frame();
    EXPECT_EQ(image->tint(), c.normalColor);
    EXPECT_EQ(image->color(), Color::White()) << "the tint leaves the image's own colour alone";
}

// Samples the default fade at about 0.05 s, where the red channel must lie strictly between its
// start and end, and at about 0.117 s, where it must have arrived. A default duration outside that
// window fails this test.
TEST_F(ButtonTest, TintFadesOverTheFadeDuration) {
    Down({0, 0});
    runner.RunFrames(4);  // the fade starts in the frame of the press; 3 more frames of 1/60 s
    const float r = image->tint().r;
    EXPECT_GT(r, button->colors().pressedColor.r + 0.01f);
    EXPECT_LT(r, 0.99f);
    runner.RunFrames(4);
    EXPECT_EQ(image->tint(), button->colors().pressedColor);
}

// A clone must refer to its own image, not the original's, and start without the original's
// listeners.
TEST_F(ButtonTest, AClonedButtonTintsItsOwnImageAndHasNoListeners) {
    int clicks = 0;
    Subscription s = button->AddListener([&] { ++clicks; });
    GameObject& copy = world.Instantiate(*object, object->parent());
    // Moved clear of the original, so the tap at y = 400 can hit only the clone.
    copy.transform().SetAnchoredPosition({0, 400});
    runner.Frame();
    Button* clone = copy.GetComponent<Button>();
    EXPECT_TRUE(clone->targetGraphic == Ref<Graphic>(copy.GetComponent<Image>()));
    int cloneClicks = 0;
    Subscription t = clone->AddListener([&] { ++cloneClicks; });
    Tap({0, 400});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(cloneClicks, 1);
}

}  // namespace
}  // namespace vindrel::test
