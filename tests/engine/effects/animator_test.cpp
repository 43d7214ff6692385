/*
 * Drives an Animator through a headless runner: clips are added as states, frames advance them,
 * and the animated transform and image values are read back. The fixture's clip builders give
 * curves simple enough to work out by hand, so the expected numbers follow from frame counts at
 * DT. Play and CrossFade are called between frames, and the frame in which a state is entered
 * shows its start without advancing it. After n frames a state has therefore played (n - 1) * DT,
 * which is why many counts carry one extra frame. The last test evaluates curves alone, without a
 * world.
 */
#include "engine/effects/animator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/game_object.h"
#include "engine/runner.h"
#include "engine/ui/image.h"

namespace vindrel {
namespace {

// The step that the expected times assume for one runner frame, so 3 frames are 0.05 s and 60 are
// a second.
constexpr float DT = 1.0f / 60.0f;

// A hint-button-like object: the button turns, its icon child fades.
struct AnimatorTest : ::testing::Test {
    // Members initialise in the order written, and the order matters: world refers into runner,
    // and button must exist before it can be the icon's parent.
    HeadlessRunner runner;
    World& world = runner.world();
    GameObject& button = world.CreateObject("HintBtn");
    GameObject& icon = world.CreateObject("Icon", &button);
    Image& iconImage = icon.AddComponent<Image>();
    Animator& anim = button.AddComponent<Animator>();

    // Rotation passes 5 at 0.05 s and crosses 0 at 0.2 s between the keys 10 and -10, the points
    // where the first test samples it.
    static AnimationClip Shake() {
        AnimationClip clip;
        clip.name = "Shake";
        clip.length = 0.4f;
        clip.Add("", AnimatedProperty::LocalRotation,
                 AnimationCurve::Make({{0, 0}, {0.1f, 10}, {0.3f, -10}, {0.4f, 0}}));
        // This track drives the child object named Icon, while the rotation track above drives the
        // Animator's own object.
        clip.Add("Icon", AnimatedProperty::ColorAlpha, AnimationCurve::Make({{0, 1}, {0.4f, 0.2f}}));
        return clip;
    }
    // The property reads as 100 times the normalised time, whatever the length: half-way through
    // gives 50.
    static AnimationClip Ramp(float length, bool loop,
                              AnimatedProperty p = AnimatedProperty::AnchoredPositionX) {
        AnimationClip clip;
        clip.length = length;
        clip.loop = loop;
        clip.Add("", p, AnimationCurve::Make({{0, 0}, {length, 100}}));
        return clip;
    }
    float Rotation() const { return button.transform().localRotation(); }
    float X() const { return button.transform().anchoredPosition().x; }
};

// A property that the new state leaves alone goes back to its value from before the animation.
// Normal's clip is empty, so returning to it must bring rotation back to 0 and the icon's alpha
// back to 1.
TEST_F(AnimatorTest, SwitchesStatesAndRestoresWhatTheNewStateDoesNotAnimate) {
    anim.AddState("Normal", AnimationClip{});
    anim.AddState("Shake", Shake());
    EXPECT_EQ(anim.GetCurrentAnimatorStateInfo(0).name, "Normal");  // the first state added
    runner.Frame();
    EXPECT_EQ(Rotation(), 0);

    anim.Play("Shake");
    EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("Shake"));
    runner.Frame();  // entered this frame: shows its start
    EXPECT_FLOAT_EQ(anim.GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
    runner.RunFrames(3);  // 0.05 s
    EXPECT_NEAR(Rotation(), 5, 0.01);
    runner.RunFrames(9);  // 0.2 s
    EXPECT_NEAR(Rotation(), 0, 0.01);
    // 0.2 s is half of the fade from 1 to 0.2, hence 1 - 0.8 / 2 = 0.6.
    EXPECT_NEAR(iconImage.color().a, 0.6f, 0.01);

    anim.Play("Normal");
    EXPECT_EQ(Rotation(), 0);  // applied at once, not a frame late
    runner.Frame();
    EXPECT_EQ(Rotation(), 0);
    EXPECT_EQ(iconImage.color().a, 1);

    // An unknown name is logged and the state already playing stays current.
    anim.Play("Missing", 0);
    EXPECT_TRUE(runner.log().Contains("Animator on HintBtn: no state \"Missing\" on layer 0"));
    EXPECT_EQ(anim.GetCurrentAnimatorStateInfo(0).name, "Normal");
}

TEST_F(AnimatorTest, PlaysFromANormalisedTimeAndWrapsLoops) {
    anim.AddState("Loop", Ramp(1, true));
    anim.AddState("Once", Ramp(1, false));
    anim.Play("Loop", 0, 0.5f);
    EXPECT_NEAR(X(), 50, 1e-3);
    runner.RunSeconds(1.0 - DT / 2);  // the entry frame holds, then 59 frames
    AnimatorStateInfo info = anim.GetCurrentAnimatorStateInfo(0);
    // The normalised time is not wrapped, even for a loop: 0.5 + 59/60 is about 1.483. Wrapping
    // happens when the curve is sampled, so X is about 48.3.
    EXPECT_NEAR(info.normalizedTime, 0.5f + 59 * DT, 1e-4);
    EXPECT_TRUE(info.loop);
    EXPECT_FLOAT_EQ(info.length, 1);
    EXPECT_NEAR(X(), 100 * std::fmod(info.normalizedTime, 1.0f), 0.01);

    anim.Play("Once", 0, 0.5f);
    runner.RunSeconds(2);
    // A clip that does not loop goes on counting past 1 too; only the value it shows stays at the
    // last key.
    EXPECT_GT(anim.GetCurrentAnimatorStateInfo(0).normalizedTime, 2);
    EXPECT_EQ(X(), 100);  // holds its end
}

TEST_F(AnimatorTest, CrossFadeZeroJumpsAndLongerOnesBlend) {
    anim.AddState("A", Ramp(1, true));
    AnimationClip high;
    high.Add("", AnimatedProperty::AnchoredPositionX, AnimationCurve::Make({{0, 200}, {1, 200}}));
    anim.AddState("B", high);
    // A fade of zero length behaves like Play: no transition is reported and the target's value is
    // there before any frame runs.
    anim.CrossFade("B", 0);
    EXPECT_FALSE(anim.IsInTransition(0));
    EXPECT_EQ(X(), 200);

    anim.Play("A");
    runner.Frame();
    anim.CrossFade("B", 0.5f);
    EXPECT_TRUE(anim.IsInTransition(0));
    runner.Frame();        // entered: the blend starts at A
    runner.RunFrames(15);  // a quarter second: half way
    // The outgoing state plays on during the blend: 15 frames bring A to 25, and half-way to B's
    // flat 200 that makes 112.5.
    const float a = 100 * 15 * DT;
    EXPECT_NEAR(X(), (a + 200) / 2, 0.5);
    runner.RunFrames(15);
    EXPECT_FALSE(anim.IsInTransition(0));
    EXPECT_EQ(X(), 200);
}

TEST_F(AnimatorTest, RestartingTheCurrentStateOnEveryLayer) {
    anim.AddState("Base", Ramp(1, true));
    anim.AddState("Pulse", Ramp(2, true, AnimatedProperty::LocalScaleX), 1);
    runner.RunSeconds(0.5);
    // CURRENT_STATE with layer -1 restarts each layer in the state it is in, from normalised time
    // 0. Both layers have run half a second by now, so the zeros below come from the restart.
    anim.CrossFade(Animator::CURRENT_STATE, 0, -1, 0);
    EXPECT_EQ(anim.GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
    EXPECT_EQ(anim.GetCurrentAnimatorStateInfo(1).normalizedTime, 0);
    EXPECT_EQ(anim.GetCurrentAnimatorStateInfo(1).name, "Pulse");
    EXPECT_EQ(X(), 0);
}

TEST_F(AnimatorTest, SpeedParameterAndAnimatorSpeedScaleTime) {
    // Naming a speed parameter in the state is enough to create it, with 1 as its first value, as
    // the next checks show.
    AnimatorState part{"Current", Ramp(1, true), 1, "Speed"};
    anim.AddState(part);
    EXPECT_TRUE(anim.HasParameter("Speed"));
    EXPECT_EQ(anim.GetFloat("Speed"), 1);
    struct Case {
        float parameter, speed, expected;
    };
    // The expected value is half a second of a 1 s clip times both factors: 0.5 x 2 x 1 = 1.0, 0.5
    // x 1 x 0.5 = 0.25, and a zero in either place stops the clip.
    for (Case c : {Case{0, 1, 0}, Case{1, 1, 0.5f}, Case{2, 1, 1.0f}, Case{1, 0.5f, 0.25f}, Case{1, 0, 0}}) {
        anim.SetFloat("Speed", c.parameter);
        anim.SetSpeed(c.speed);
        anim.Play("Current", 0, 0);
        runner.RunFrames(31);  // the entry frame, then half a second
        EXPECT_NEAR(anim.GetCurrentAnimatorStateInfo(0).normalizedTime, c.expected, 1e-4)
            << c.parameter << " x " << c.speed;
    }
    // Writing an undeclared parameter does not create it, and repeating the mistake adds no second
    // log line.
    anim.SetFloat("Sped", 1);
    anim.SetFloat("Sped", 2);
    EXPECT_EQ(runner.log().Count("Animator on HintBtn: parameter \"Sped\" does not exist"), 1);
    EXPECT_EQ(anim.GetFloat("Sped"), 0);
}

TEST_F(AnimatorTest, ScaledTimeFreezesUnlessUnscaled) {
    anim.AddState("Loop", Ramp(1, true));
    runner.Frame();  // the first state starts held at 0
    runner.Frame();
    world.time().timeScale = 0;
    runner.RunFrames(30);
    EXPECT_NEAR(anim.GetCurrentAnimatorStateInfo(0).normalizedTime, DT, 1e-5);
    anim.unscaledTime = true;
    runner.RunFrames(30);
    // Unscaled time resumes from where the clip stood: one frame from before the freeze plus these
    // 30, with nothing made up for the frozen ones.
    EXPECT_NEAR(anim.GetCurrentAnimatorStateInfo(0).normalizedTime, 31 * DT, 1e-4);
}

TEST_F(AnimatorTest, UpperLayerOverridesByItsWeight) {
    anim.AddState("Base", Ramp(1, true));
    AnimationClip hold;
    hold.Add("", AnimatedProperty::AnchoredPositionX, AnimationCurve::Make({{0, 300}}));
    anim.AddState("Hold", hold, 1);
    anim.SetLayerWeight(1, 0.5f);
    anim.Play("Base", 0, 0.5f);
    // The upper layer is mixed over the base by its weight: 50 * 0.5 + 300 * 0.5 = 175.
    EXPECT_NEAR(X(), (50 + 300) / 2.0f, 1e-3);
    anim.SetLayerWeight(1, 0);
    anim.Play("Base", 0, 0.5f);
    EXPECT_NEAR(X(), 50, 1e-3);
}

// Offsets each child face's current state, as the face group does when the scene starts.
struct OffsetFaces : Component {
    float offset = 0;
    void Start() override {
        for (Animator* a : gameObject().GetComponentsInChildren<Animator>()) {
            const AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
            // Play takes a normalised time, so the offset in seconds is first cut to within one
            // clip and then divided by its length, which must not be 0.
            a->Play(info.name, 0, std::fmod(offset, info.length) / info.length);
        }
    }
};

TEST_F(AnimatorTest, FaceGroupOffsetsRestartTheCurrentStateAtAnOffset) {
    GameObject& group = world.CreateObject("Faces");
    std::vector<Animator*> faces;
    for (int i = 0; i < 2; ++i) {
        Animator& face = world.CreateObject("Face" + std::to_string(i), &group).AddComponent<Animator>();
        face.AddState("Blink", Ramp(1.5f, true, AnimatedProperty::LocalRotation));
        faces.push_back(&face);
    }
    group.AddComponent<OffsetFaces>().offset = 2.0f;  // 2 s mod 1.5 s = 0.5 s into the blink
    runner.Frame();
    EXPECT_NEAR(faces[0]->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f / 1.5f, 1e-5);
    EXPECT_NEAR(faces[0]->gameObject().transform().localRotation(), 100 * 0.5f / 1.5f, 1e-3);
    runner.Frame();
    // The first frame held the entry, so the second adds one DT: (0.5 + 1/60) / 1.5 is about
    // 0.344.
    EXPECT_NEAR(faces[1]->GetCurrentAnimatorStateInfo(0).normalizedTime, (0.5f + DT) / 1.5f, 1e-5);
}

TEST(AnimationCurveTest, LinearSmoothAndConstantSpans) {
    struct Case {
        Interpolation interpolation;
        float at, expected;
    };
    // The smooth value at 0.25 is 100 * (3 * 0.25^2 - 2 * 0.25^3) = 15.625. A constant span holds
    // its left key until the next one, and times outside the keys give the nearest end's value.
    for (Case c : {Case{Interpolation::Linear, 0.25f, 25}, Case{Interpolation::Smooth, 0.25f, 15.625f},
                   Case{Interpolation::Smooth, 0.5f, 50}, Case{Interpolation::Constant, 0.99f, 0},
                   Case{Interpolation::Linear, -1, 0}, Case{Interpolation::Linear, 3, 100}}) {
        const AnimationCurve curve = AnimationCurve::Make({{0, 0}, {1, 100}}, c.interpolation);
        EXPECT_NEAR(curve.Evaluate(c.at), c.expected, 1e-3) << int(c.interpolation) << " at " << c.at;
    }
    // A smooth middle key takes the slope of its neighbours: no kink at 1.
    const AnimationCurve s = AnimationCurve::Make({{0, 0}, {1, 50}, {2, 100}}, Interpolation::Smooth);
    // The two samples lie equally far either side of the middle key, so they mirror each other
    // about 50 and add up to 100.
    EXPECT_NEAR(s.Evaluate(0.99f) + s.Evaluate(1.01f), 100, 0.01);
    EXPECT_EQ(AnimationCurve{}.Evaluate(1), 0);
    AnimationClip clip;
    // The clip's length field is left unset, so Length() has to come from the keys, given here out
    // of order.
    clip.Add("", AnimatedProperty::LocalScaleX, AnimationCurve::Make({{0.7f, 1}, {0.2f, 0}}));
    EXPECT_FLOAT_EQ(clip.Length(), 0.7f);  // keys sorted, last key's time
}

}  // namespace
}  // namespace vindrel
