// What asks for a redraw (World::changed): a setter that changes a drawn object does; one
// that keeps the value, or changes an object that is not drawn, does not; tweens, animators
// and particles of hidden objects keep playing without asking.
#include <gtest/gtest.h>

#include <functional>

#include "engine/effects/animator.h"
#include "engine/effects/line_renderer.h"
#include "engine/effects/particle_system.h"
#include "engine/runner.h"
#include "engine/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/outline.h"
#include "engine/ui/text.h"

namespace vindrel {
namespace {

// Three siblings hang under one group, so a test can hide or show all of them with a single call
// on the group.
struct RedrawMarksTest : ::testing::Test {
    HeadlessRunner runner;
    World& world = runner.world();
    GameObject& group = world.CreateObject("Group");
    GameObject& a = world.CreateObject("A", &group);
    GameObject& b = world.CreateObject("B", &group);
    GameObject& c = world.CreateObject("C", &group);

    // Whether `change` asked for a redraw.
    bool Marks(const std::function<void()>& change) {
        // The flag stays set until it is cleared, so earlier marks have to go before the change
        // runs.
        world.ClearChanged();
        change();
        return world.changed();
    }
    // Frames in which something asked for a redraw.
    int MarkedFrames(int frames) {
        int marked = 0;
        for (int i = 0; i < frames; ++i) {
            // Clearing before each frame makes the result a count of marked frames, not of
            // changes: several marks in one frame add 1.
            world.ClearChanged();
            runner.Frame();
            marked += world.changed();
        }
        return marked;
    }
};

// Every setter goes through the same four steps: a new value marks, repeating it does not, a new
// value under a hidden group does not, and showing the group does. A new setter belongs in the
// table, with two values that really differ.
TEST_F(RedrawMarksTest, SettersMarkOnlyAChangeOfADrawnObject) {
    Image& image = a.AddComponent<Image>();
    RawImage& raw = b.AddComponent<RawImage>();
    Text& text = c.AddComponent<Text>();
    Outline& outline = a.AddComponent<Outline>();
    LineRenderer& line = b.AddComponent<LineRenderer>();
    // Gives the line a point at index 1, which the SetPosition entry writes to.
    line.SetPositionCount(2);
    RectTransform& t = a.transform();
    // Each setter with one of two values (k = 0 or 1).
    struct Setter {
        const char* name;
        std::function<void(int k)> set;
    };
    // The entries share their components, and each ends with k = 0, so that state carries over to
    // the entries after it. This is why SetEnabled maps 0 to enabled: the image entries that
    // follow need an image that is drawn.
    const Setter setters[] = {
        {"SetAnchorMin",
         [&](int k) {
             t.SetAnchorMin({0.1f * k, 0});
         }},
        {"SetAnchorMax",
         [&](int k) {
             t.SetAnchorMax({1, 0.5f + 0.1f * k});
         }},
        {"SetAnchors",
         [&](int k) {
             t.SetAnchors({0, 0.1f * k}, {1, 1});
         }},
        {"SetPivot",
         [&](int k) {
             t.SetPivot({0.5f, 0.1f * k});
         }},
        {"SetAnchoredPosition",
         [&](int k) {
             t.SetAnchoredPosition({3.f * k, 4});
         }},
        {"SetSizeDelta",
         [&](int k) {
             t.SetSizeDelta({100, 100.f + k});
         }},
        {"SetSize",
         [&](int k) {
             t.SetSize({50.f + k, 60});
         }},
        {"SetLocalRotation", [&](int k) { t.SetLocalRotation(15.f * k); }},
        {"SetRotation", [&](int k) { t.SetRotation(20.f * k); }},
        {"SetLocalScale",
         [&](int k) {
             t.SetLocalScale({1, 1.f + k, 1});
         }},
        {"SetLocalPosition",
         [&](int k) {
             t.SetLocalPosition({8.f * k, 2, 0});
         }},
        {"SetPosition",
         [&](int k) {
             t.SetPosition({16.f * k, 2, 0});
         }},
        {"StretchToParent",
         [&](int k) {
             // Stretching takes no argument, so k = 0 moves the minimum anchor away from the
             // corner to give the stretch something to change.
             k ? t.StretchToParent() : t.SetAnchorMin({0.25f, 0.25f});
         }},
        {"SetSiblingIndex", [&](int k) { a.SetSiblingIndex(k ? 2 : 0); }},
        {"SetEnabled", [&](int k) { image.SetEnabled(k == 0); }},
        {"Graphic::SetColor",
         [&](int k) {
             image.SetColor({1, 1, 1, 1 - 0.5f * k});
         }},
        {"Graphic::SetTint",
         [&](int k) {
             image.SetTint({1, 1.f - 0.5f * k, 1, 1});
         }},
        {"Graphic::SetMaterialFloat", [&](int k) { image.SetMaterialFloat("_Flip", 0.25f * k); }},
        {"Image::SetSprite",
         [&](int k) {
             image.SetSprite(Sprite{{}, {0, 0, 1, 1}, {8.f * k, 8}});
         }},
        {"RawImage::SetTexture", [&](int k) { raw.SetTexture(TextureId{uint32_t(k)}); }},
        {"RawImage::SetUvRect",
         [&](int k) {
             raw.SetUvRect({0.5f * k, 0, 1, 1});
         }},
        {"Text::SetText", [&](int k) { text.SetText(k ? "第2天" : "第1天"); }},
        {"Text::SetFontSize", [&](int k) { text.SetFontSize(40.f + k); }},
        {"Text::SetAlignment",
         [&](int k) { text.SetAlignment(k ? TextAnchor::UpperLeft : TextAnchor::MiddleCenter); }},
        {"Text::SetLineSpacing", [&](int k) { text.SetLineSpacing(1.f + k); }},
        {"Text::SetWrap", [&](int k) { text.SetWrap(k == 1); }},
        {"Outline::SetEffectColor",
         [&](int k) {
             // This leaves the outline at alpha 0, yet the next two entries still expect a mark.
             // What counts is a changed value on an active object, not whether any pixel would
             // differ.
             outline.SetEffectColor({0, 0, 0, 0.5f * k});
         }},
        {"Outline::SetEffectDistance",
         [&](int k) {
             outline.SetEffectDistance({1.f + k, -1});
         }},
        {"Outline::SetUseGraphicAlpha", [&](int k) { outline.SetUseGraphicAlpha(k == 1); }},
        {"LineRenderer::SetPositionCount", [&](int k) { line.SetPositionCount(2 + k); }},
        {"LineRenderer::SetPosition",
         [&](int k) {
             line.SetPosition(1, {5.f * k, 0, 0});
         }},
        {"LineRenderer::SetPositions",
         [&](int k) {
             line.SetPositions({{0, 0, 0}, {7.f * k, 0, 0}});
         }},
        {"LineRenderer::SetStartColor",
         [&](int k) {
             line.SetStartColor({1, 0, 0, 1 - 0.5f * k});
         }},
        {"LineRenderer::SetEndColor",
         [&](int k) {
             line.SetEndColor({0, 1, 0, 1 - 0.5f * k});
         }},
        {"LineRenderer::SetWidth", [&](int k) { line.SetWidth(4, 4.f + k); }},
        {"LineRenderer::SetUseWorldSpace", [&](int k) { line.SetUseWorldSpace(k == 1); }},
    };
    runner.Frame();
    for (const Setter& s : setters) {
        SCOPED_TRACE(s.name);
        // Sets the starting value outside the measured call, so the step to 1 is a real change
        // whatever the entries before it left behind.
        s.set(0);
        EXPECT_TRUE(Marks([&] { s.set(1); })) << "a new value";
        EXPECT_FALSE(Marks([&] { s.set(1); })) << "the same value";
        group.SetActive(false);
        EXPECT_FALSE(Marks([&] { s.set(0); })) << "a new value while hidden";
        // Changes made while hidden asked for nothing, so showing the group must ask, or the
        // screen would keep the old picture.
        EXPECT_TRUE(Marks([&] { group.SetActive(true); })) << "shown again";
    }
    // Showing and hiding are setters too.
    EXPECT_FALSE(Marks([&] { a.SetActive(true); }));
    EXPECT_TRUE(Marks([&] { a.SetActive(false); }));
    // The object already has this parent and is hidden by now, so nothing visible can change.
    EXPECT_FALSE(Marks([&] { a.SetParent(&group); }));
}

// A looping tween of a hidden object still plays (its callbacks may drive the game) but asks
// for no redraw; shown, it does.
TEST_F(RedrawMarksTest, AHiddenObjectsLoopingTweenPlaysWithoutMarking) {
    int loops = 0;
    Sequence pulse = MakeSequence(world);
    // One pass is 0.4 s down and 0.4 s up with the callback in between, so it fires at 0.4 s and
    // every 0.8 s after that.
    pulse.Append(DOScale(a.transform(), 0.5f, 0.4f)).AppendCallback([&] { ++loops; });
    pulse.Append(DOScale(a.transform(), 1.0f, 0.4f)).SetLoops(-1);
    // One pass takes 10 s, far more than the frames run here. The count of 3 loops below puts the
    // elapsed time under 2.8 s, so x is still on its way from 0 to 300.
    DOAnchorPosX(b.transform(), 300, 10).SetLoops(-1);
    runner.Frame();
    a.SetActive(false);
    b.SetActive(false);
    const float before = a.transform().localScale().x;
    EXPECT_EQ(MarkedFrames(150), 0);
    EXPECT_EQ(loops, 3);  // at 0.4 s, 1.2 s and 2.0 s
    EXPECT_NE(a.transform().localScale().x, before);
    EXPECT_GT(b.transform().anchoredPosition().x, 0);
    a.SetActive(true);
    // Only a is shown again; its scale moves in each frame, so all 60 are marked although b stays
    // hidden.
    EXPECT_EQ(MarkedFrames(60), 60);
    // A tween of no owner may change anything: it keeps asking.
    a.SetActive(false);
    float value = 0;
    // This tween is given the world and two callbacks, with no object whose visibility could be
    // asked, so it marks each frame even though it only writes a local number. The callbacks refer
    // to that local, so no frame may run after it goes out of scope.
    To(
        world, 0, [&] { return value; }, [&](float v) { value = v; }, 1.f, 10.f);
    EXPECT_EQ(MarkedFrames(30), 30);
}

TEST_F(RedrawMarksTest, AnimatorsAndParticlesOfHiddenObjectsDoNotMark) {
    // The animator's object stays shown; the child it animates is hidden.
    GameObject& child = world.CreateObject("Child", &a);
    Animator& animator = a.AddComponent<Animator>();
    AnimationClip spin;
    // The path is relative to the animator's object, so the clip turns the child and not a itself.
    // Whether to mark must therefore depend on the animated child, since a stays visible
    // throughout.
    spin.Add("Child", AnimatedProperty::LocalRotation, AnimationCurve::Make({{0, 0}, {1, 360}}));
    animator.AddState("Spin", spin);
    ParticleSystem& sparks = b.AddComponent<ParticleSystem>();
    runner.Frame();
    // At least 26 of the 30 frames must be marked, which leaves room for four that are not.
    EXPECT_GT(MarkedFrames(30), 25);  // shown, the spin is drawn
    child.SetActive(false);
    b.SetActive(false);
    runner.Frame();
    // The comparison below needs the 30 frames not to add up to whole turns of 1 s, which would
    // bring back the same angle.
    const float angle = child.transform().localRotation();
    EXPECT_EQ(MarkedFrames(30), 0);
    EXPECT_NE(child.transform().localRotation(), angle);  // still animated
    // Starting and emitting by hand on a hidden object must be as quiet as the frames were.
    EXPECT_FALSE(Marks([&] {
        sparks.Play();
        sparks.Emit(5);
    }));
}

}  // namespace
}  // namespace vindrel
