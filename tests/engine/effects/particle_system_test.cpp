/*
 * Steps particle systems in a headless world and reads their particles back: how many are born,
 * how they move, when they die and what they draw. Settings are written straight into the system's
 * fields. Play starts emission, Emit adds particles without it, Stop ends emission but lets live
 * particles go on, and Clear removes them. A fixed seed makes runs repeatable, and the list runs
 * from oldest to newest, so tests can pick particles by index.
 */
#include "engine/effects/particle_system.h"

#include <gtest/gtest.h>

#include "engine/runner.h"
#include "engine/text/font_atlas.h"
#include "engine/ui/ui_painter.h"

namespace vindrel {
namespace {

struct ParticleTest : ::testing::Test {
    HeadlessRunner runner;
    World& world = runner.world();

    ParticleSystem& Make(const char* name, uint32_t seed = 7, GameObject* parent = nullptr) {
        GameObject& o = world.CreateObject(name, parent);
        auto& ps = o.AddComponent<ParticleSystem>();
        ps.main.randomSeed = seed;
        // Longer than the runs of the tests that keep it, so in those nothing dies and the count
        // equals the births: 30 a second for half a second is 15.
        ps.main.startLifetime = 10;
        ps.main.startSpeed = {50, 150};
        // Directions stay well under 90 degrees from straight up, so each particle starts with an
        // upward velocity, which later checks count on.
        ps.shape.angle = 40;
        ps.emission.rateOverTime = 30;
        return ps;
    }
};

TEST_F(ParticleTest, SameSeedSameParticlesOtherSeedOthers) {
    ParticleSystem& a = Make("A", 7);
    ParticleSystem& b = Make("B", 7);
    ParticleSystem& c = Make("C", 8);
    for (ParticleSystem* s : {&a, &b, &c}) s->Play();
    runner.RunSeconds(1.0);
    ASSERT_EQ(a.particleCount(), 30);
    ASSERT_EQ(b.particleCount(), 30);
    ASSERT_EQ(c.particleCount(), 30);
    // One differing velocity is enough; two seeds may still agree on single particles.
    bool anyDiffers = false;
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(a.particles()[i].position, b.particles()[i].position) << i;
        EXPECT_EQ(a.particles()[i].velocity, b.particles()[i].velocity) << i;
        anyDiffers = anyDiffers || !(a.particles()[i].velocity == c.particles()[i].velocity);
    }
    EXPECT_TRUE(anyDiffers);
    // Particles are born spread over the frame, so the oldest has moved farthest up the cone.
    EXPECT_GT(a.particles().front().age, a.particles().back().age);
    for (const Particle& p : a.particles()) EXPECT_GT(p.velocity.y, 0);
}

TEST_F(ParticleTest, PlayAfterClearRepeatsTheRun) {
    ParticleSystem& a = Make("A");
    a.Play();
    runner.RunFrames(20);
    // This has to be a copy, since the Clear below empties the system's own list.
    const std::vector<Particle> first = a.particles();
    a.Stop();
    a.Clear();
    EXPECT_EQ(a.particleCount(), 0);
    // Playing again starts the random numbers over from the seed. If they ran on from the first
    // run, the positions below would differ.
    a.Play();
    runner.RunFrames(20);
    ASSERT_EQ(a.particleCount(), static_cast<int>(first.size()));
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(a.particles()[i].position, first[i].position);
}

TEST_F(ParticleTest, BurstsFireOncePerCycleAndTheSystemEndsWhenItsParticlesDie) {
    ParticleSystem& ps = Make("Crackers");
    ps.main.looping = false;
    ps.main.duration = 1;
    ps.main.startLifetime = 1.5f;
    ps.emission.rateOverTime = 0;
    // Each burst is a time within the cycle and a count: 12 at once and 5 at 0.5 s. At 29 frames
    // (0.483 s) the second is still to come; at 31 (0.517 s) it has fired.
    ps.emission.bursts = {{0, 12}, {0.5f, 5}};
    ps.Play();
    runner.Frame();
    EXPECT_EQ(ps.particleCount(), 12);
    runner.RunFrames(28);  // 29/60 s
    EXPECT_EQ(ps.particleCount(), 12);
    runner.RunFrames(2);
    EXPECT_EQ(ps.particleCount(), 17);
    // This reaches about 1.62 s. The first 12 lived until 1.5 s, while the 5 born at 0.5 s last
    // until 2 s.
    runner.RunSeconds(1.1);  // past the first burst's lifetime; no second cycle
    EXPECT_EQ(ps.particleCount(), 5);
    // Emission ended with the 1 s cycle, yet a system that ran out by itself counts as playing
    // until its last particle dies.
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_FALSE(ps.isEmitting());
    runner.RunSeconds(0.6);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());

    ps.main.looping = true;
    ps.emission.bursts = {{0, 3}};
    // The long life keeps the bursts of all three cycles alive together, so 3 x 3 = 9 can be
    // counted at the end.
    ps.main.startLifetime = 10;
    ps.Play();
    runner.RunSeconds(2.5);  // cycles start at 0, 1 and 2
    EXPECT_EQ(ps.particleCount(), 9);
}

TEST_F(ParticleTest, StopKeepsParticlesMovingClearRemovesThem) {
    ParticleSystem& ps = Make("Dust");
    ps.Play();
    runner.RunSeconds(0.5);
    const int count = ps.particleCount();
    ASSERT_EQ(count, 15);
    ps.Stop();
    // After an explicit Stop, isPlaying is false at once even with particles in the air; IsAlive
    // is what still reports them.
    EXPECT_FALSE(ps.isPlaying());
    const Vec2 before = ps.particles()[0].position;
    runner.RunSeconds(0.5);
    EXPECT_EQ(ps.particleCount(), count);  // none new, none gone
    EXPECT_GT(ps.particles()[0].position.y, before.y);
    EXPECT_TRUE(ps.IsAlive());
    ps.Clear();
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.IsAlive());
    runner.RunSeconds(0.5);
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(ParticleTest, PlayStopAndClearReachChildSystems) {
    ParticleSystem& parent = Make("Crackers");
    ParticleSystem& child = Make("Sparks", 9, &parent.gameObject());
    parent.Play();
    EXPECT_TRUE(child.isPlaying());
    runner.RunSeconds(0.2);
    EXPECT_GT(child.particleCount(), 0);
    parent.Stop();
    parent.Clear();
    EXPECT_FALSE(child.isPlaying());
    EXPECT_EQ(child.particleCount(), 0);
    // Passing false keeps Play to this system, where the plain call above also started the child.
    parent.Play(false);
    EXPECT_FALSE(child.isPlaying());
}

TEST_F(ParticleTest, StartColourAppliesToParticlesBornAfterIt) {
    ParticleSystem& ps = Make("Dust");
    ps.Play();
    runner.RunSeconds(0.2);
    // Nothing dies in this short run and new particles go to the end of the list, so this count is
    // the index of the first one born after the colour change.
    const int old = ps.particleCount();
    const Color ink{0.1f, 0.2f, 0.9f, 1};
    ps.SetStartColor(ink);
    runner.RunSeconds(0.2);
    ASSERT_GT(ps.particleCount(), old);
    for (int i = 0; i < ps.particleCount(); ++i)
        EXPECT_EQ(ps.particles()[i].color, i < old ? Color::White() : ink) << i;

    // With choices given, each new particle takes one of them and not startColor, which is white
    // here and would fail the check.
    ps.main.startColorChoices = {{1, 0, 0, 1}, {0, 1, 0, 1}};
    ps.main.startColor = Color::White();
    // The system was not stopped, so it goes on emitting, and after the Clear the list holds only
    // particles born under the new choices.
    ps.Clear();
    runner.RunSeconds(0.5);
    for (const Particle& p : ps.particles())
        EXPECT_TRUE(p.color == ps.main.startColorChoices[0] || p.color == ps.main.startColorChoices[1]);
}

TEST_F(ParticleTest, GravityAndDragAndTimeScale) {
    ParticleSystem& ps = Make("Confetti");
    ps.main.startSpeed = 0;
    ps.main.gravity = {0, -100};
    ps.Emit(1);
    // Adding up gravity frame by frame over 60 frames can land 100 / 120, about 0.83 units, from
    // the exact -50, which the tolerance of 1 allows for.
    runner.RunSeconds(1.0);
    // Per-frame integration of y = -g t^2 / 2.
    EXPECT_NEAR(ps.particles()[0].position.y, -50, 1.0);
    EXPECT_NEAR(ps.particles()[0].velocity.y, -100, 0.01);

    ps.Clear();
    ps.main.drag = 2;
    ps.Emit(1);
    // Speed settles where drag times speed equals gravity, at 100 / 2 = 50. The gap shrinks as
    // e^(-2t), so after 3 s only about 0.12 is left.
    runner.RunSeconds(3.0);
    EXPECT_NEAR(ps.particles()[0].velocity.y, -50, 1.0);  // terminal speed g / drag

    // Copied so that it can be compared after the frozen frames; a time scale of 0 must stop
    // ageing as well as movement.
    const Particle frozen = ps.particles()[0];
    world.time().timeScale = 0;
    runner.RunSeconds(0.5);
    EXPECT_EQ(ps.particles()[0].position, frozen.position);
    EXPECT_EQ(ps.particles()[0].age, frozen.age);
}

TEST_F(ParticleTest, CrackerFromTheLeftEdgeShootsUpRightThenFalls) {
    ParticleSystem& ps = Make("CrackerLeft");
    ps.transform().SetAnchoredPosition({-540, -700});
    // A negative rotation leans the cone to the right. With 15 degrees of spread around 30, both
    // velocity components start out positive.
    ps.shape.rotation = -30;  // up and to the right
    ps.shape.angle = 15;
    ps.main.startSpeed = {900, 1400};
    ps.main.gravity = {0, -1500};
    ps.main.startLifetime = {1.5f, 2};
    ps.main.looping = false;
    ps.emission.rateOverTime = 0;
    ps.emission.bursts = {{0, 40}};
    ps.Play();
    runner.Frame();
    ASSERT_EQ(ps.particleCount(), 40);
    for (const Particle& p : ps.particles()) {
        EXPECT_GT(p.velocity.x, 0);
        EXPECT_GT(p.velocity.y, 0);
        // In one frame the fastest particle covers at most 1400 / 60, about 23 units, so 30 is
        // enough room.
        EXPECT_NEAR(p.position.x, -540, 30);
    }
    // Gravity takes 1500 * 1.2 = 1800 off the upward speed, more than the greatest start speed of
    // 1400, so all are falling. The shortest life is 1.5 s, so none has died yet.
    runner.RunSeconds(1.2);
    for (const Particle& p : ps.particles()) EXPECT_LT(p.velocity.y, 0);
}

TEST_F(ParticleTest, DistanceRateLaysAnEvenTrailAlongTheMove) {
    ParticleSystem& ps = Make("Dust");
    ps.emission.rateOverTime = 0;
    ps.emission.rateOverDistance = 0.1f;  // one per 10 units
    ps.main.startSpeed = 0;
    ps.Play();
    // The first frame after Play only notes where the system is; distance is measured from there.
    runner.Frame();
    EXPECT_EQ(ps.particleCount(), 0);  // placed, not moved
    ps.transform().SetAnchoredPosition({100, 0});
    runner.Frame();
    ASSERT_EQ(ps.particleCount(), 10);
    // The particles lie at 10, 20 and so on up to 100, spread along the move and not heaped at its
    // end. A start speed of 0 keeps them where they were laid.
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(ps.particles()[i].position.x, 10.0f * float(i + 1), 0.01f);
    // A new Play from elsewhere does not draw a trail across the jump.
    ps.Stop();
    ps.Clear();
    ps.Play();
    // The move comes after Play but before its first frame, so the 400 units from 100 to -300 are
    // not counted; otherwise they would lay 40 particles.
    ps.transform().SetAnchoredPosition({-300, 0});
    runner.Frame();
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(ParticleTest, DrawsOneTintedQuadPerLiveParticle) {
    ParticleSystem& ps = Make("Dust");
    ps.main.startSpeed = 0;
    ps.main.startSize = 40;
    ps.main.startLifetime = 1;
    ps.colorOverLifetime.enabled = true;
    // Alpha falls to 0 over the particle's life, so at 0.5 s of 1 s it is half of 255.
    ps.colorOverLifetime.color = Gradient::FadeOut(0);
    ps.transform().SetAnchoredPosition({200, 100});
    ps.Emit(2);
    runner.RunSeconds(0.5);

    DrawList list;
    DrawListBuilder builder(list);
    const FontAtlas font = FontAtlas::Placeholder();
    const float s = world.canvasScaleFactor();  // 540 px for 1080 units
    const Rect vp = world.viewport();
    UiPainter painter(builder, Affine2D::Trs({vp.width / 2, vp.height / 2}, 0, {s, s}), font, {});
    ps.Populate(painter);
    ASSERT_EQ(list.vertices.size(), 8u);
    // Corners 0 and 2 lie diagonally opposite, so their average is the particle's centre and their
    // difference in x is its size.
    const DrawVertex& v0 = list.vertices[0];
    const DrawVertex& v2 = list.vertices[2];
    EXPECT_NEAR((v0.x + v2.x) / 2, vp.width / 2 + 200 * s, 0.01);
    EXPECT_NEAR((v0.y + v2.y) / 2, vp.height / 2 + 100 * s, 0.01);
    EXPECT_NEAR(v2.x - v0.x, 40 * s, 0.01);
    EXPECT_NEAR(v0.color.a, 128, 2);  // half-way through its life
}

}  // namespace
}  // namespace vindrel
