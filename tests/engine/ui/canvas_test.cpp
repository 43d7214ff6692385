// Canvas: the design rect and scale factor; screen points into a rectangle's local space.
#include "engine/ui/canvas.h"

#include <gtest/gtest.h>

#include "engine/ui/ui_fixture.h"

namespace vindrel::test {
namespace {

using CanvasTest = UiFixture;

TEST_F(CanvasTest, KeepsTheDesignRectAtTheOriginWhateverTheWindow) {
    GameObject& canvas = MakeCanvas();
    EXPECT_EQ(canvas.transform().rect(), (Rect{-540, -960, 1080, 1920}));
    // The canvas owns its rectangle: size and position set from outside last only until the next
    // frame puts them back.
    canvas.transform().SetSize({10, 10});
    canvas.transform().SetAnchoredPosition({5, 5});
    runner.Frame();
    EXPECT_EQ(canvas.transform().rect(), (Rect{-540, -960, 1080, 1920}));
    EXPECT_EQ(canvas.transform().position(), (Vec3{0, 0, 0}));
    EXPECT_EQ(canvas.GetComponent<Canvas>()->scaleFactor(), 0.5f);
    // The factor is the smaller of the two ratios: 2000 / 1080 is about 1.85 and 1920 / 1920 is 1.
    // It is read without running a frame, so it must follow the window size at once.
    world.SetWindowSize(2000, 1920);  // letter-boxed: the height decides
    EXPECT_EQ(canvas.GetComponent<Canvas>()->scaleFactor(), 1.0f);
}

// A round trip: a local point goes out to the screen and must come back unchanged. Rotation
// combined with unequal scales makes the order of the inverse steps matter.
TEST_F(CanvasTest, ScreenPointsMapIntoRotatedScaledRectangles) {
    GameObject& canvas = MakeCanvas();
    GameObject& box = Element(canvas, "Box", {200, -300}, {300, 100});
    box.transform().SetLocalRotation(30);
    box.transform().SetLocalScale({2, 0.5f, 1});
    const Vec2 local{40, -20};
    const Vec2 screen = world.WorldToScreen(box.transform().TransformPoint(local).xy());
    Vec2 out;
    ASSERT_TRUE(ScreenPointToLocalPointInRectangle(box.transform(), screen, out));
    EXPECT_NEAR(out.x, local.x, 1e-3f);
    EXPECT_NEAR(out.y, local.y, 1e-3f);

    // A zero x scale flattens the box to a line, so there is no inverse and the call must fail.
    box.transform().SetLocalScale({0, 1, 1});
    // Preset to a non-zero value to prove that a failed call resets the output to zero.
    out = {7, 7};
    EXPECT_FALSE(ScreenPointToLocalPointInRectangle(box.transform(), screen, out));
    EXPECT_EQ(out, (Vec2{0, 0}));
}

}  // namespace
}  // namespace vindrel::test
