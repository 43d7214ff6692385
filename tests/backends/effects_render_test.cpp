// Line renderers and particle systems drawn by the UI renderer, headless, against goldens.
#include <gtest/gtest.h>

#include "support/paths.h"

#include <cmath>

#include "backends/golden.h"
#include "backends/render_fixture.h"
#include "engine/effects/line_renderer.h"
#include "engine/effects/particle_system.h"
#include "engine/runner.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_renderer.h"

namespace vindrel::testing {
namespace {

// 270x480 shows the 1080x1920 canvas at a quarter: world (x, y) is pixel (135 + x/4, 240 + y/4).
class EffectsRenderTest : public RenderFixture {
  protected:
    // OpenWindow comes first, since the UiRenderer is built on its device. The world gets the same
    // size as the window; with another one the canvas would not be shown at a quarter and Pixel
    // would point at the wrong places.
    void SetUp() override {
        OpenWindow(270, 480);
        runner.world().SetWindowSize(270, 480);
        ui = std::make_unique<UiRenderer>(runner.world(), Device(), test::FONT_ATLAS);
        ui->clearColor = {245, 240, 228, 255};
    }
    // World y runs upwards from the centre, as do the rows read back. World (-390, 510) gives
    // (37.5, 367.5), which At cuts down to pixel (37, 367).
    static Vec2 Pixel(Vec2 world) { return {135 + world.x / 4, 240 + world.y / 4}; }
    // This overload hides the base class's At, so the call has to name RenderFixture. The 270 is
    // the row width of the frame.
    Rgba8 At(const std::vector<uint8_t>& frame, Vec2 world) {
        const Vec2 p = Pixel(world);
        return RenderFixture::At(frame, 270, int(p.x), int(p.y));
    }
    // A soft round dot, like the dust sprite.
    TextureId Dot() {
        std::vector<uint8_t> px(32 * 32 * 4);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // The centre lies between texels 15 and 16, hence 15.5. Alpha falls as 1 - d * d:
                // texel (15, 15) gets 255, the edge texel (0, 15) gets 15, and a corner has d * d
                // of about 1.88. The clamp makes that 0; a negative value would wrap round to a
                // visible alpha.
                const float d = std::hypot(float(x) - 15.5f, float(y) - 15.5f) / 16.0f;
                uint8_t* p = &px[size_t(y * 32 + x) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = uint8_t(std::lround(255 * std::clamp(1.0f - d * d, 0.0f, 1.0f)));
            }
        return Device().CreateTexture({32, 32}, px.data());
    }

    // Declared before the renderer, which works on this runner's world, so that the renderer is
    // destroyed first.
    HeadlessRunner runner;
    std::unique_ptr<UiRenderer> ui;
};

TEST_F(EffectsRenderTest, StrokesWithRoundJoinsTaperAndColourRun) {
    World& w = runner.world();
    GameObject& canvas = w.CreateObject("Canvas");
    canvas.transform().SetSize({1080, 1920});
    LineRenderer& zigzag = w.CreateObject("Zigzag", &canvas).AddComponent<LineRenderer>();
    // These points are world positions, which is why the checks below can use them directly. A
    // width of 60 is 15 pixels on this target.
    zigzag.SetPositions({{-400, 500}, {-150, 750}, {100, 450}, {400, 700}});
    zigzag.SetWidth(60, 60);
    zigzag.SetStartColor({0.9f, 0.2f, 0.2f, 1});
    zigzag.SetEndColor({0.2f, 0.3f, 0.9f, 1});

    LineRenderer& taper = w.CreateObject("Taper", &canvas).AddComponent<LineRenderer>();
    std::vector<Vec3> spiral;
    // 81 points wind about one and a half turns (9.6 radians) while the radius grows from 40 to
    // 376, around a centre 150 below the canvas's.
    for (int i = 0; i <= 80; ++i) {
        const float a = float(i) * 0.12f, r = 40 + float(i) * 4.2f;
        spiral.push_back({r * std::cos(a), r * std::sin(a) - 150});
    }
    taper.SetPositions(spiral);
    // From 50 to 4 units the stroke narrows from 12.5 pixels to 1, and its end colour is
    // translucent as well.
    taper.SetWidth(50, 4);
    taper.SetStartColor({0.15f, 0.2f, 0.4f, 1});
    taper.SetEndColor({0.15f, 0.6f, 0.3f, 0.6f});

    // Local points follow a tilted object.
    GameObject& tilted = w.CreateObject("Tilted", &canvas);
    tilted.transform().SetAnchoredPosition({0, -700});
    tilted.transform().SetLocalRotation(20);
    LineRenderer& local = tilted.AddComponent<LineRenderer>();
    // With world space off, the two points go through the object's position and 20 degree turn
    // instead of being taken as they are.
    local.SetUseWorldSpace(false);
    local.SetPositions({{-300, 0}, {300, 0}});
    local.SetWidth(40, 40);
    local.SetStartColor({0.95f, 0.6f, 0.1f, 1});
    local.SetEndColor({0.95f, 0.6f, 0.1f, 1});

    runner.Frame();
    ASSERT_TRUE(ui->RenderedThisFrame());
    const std::vector<uint8_t> frame = ReadTarget();
    // This point lies on the stroke's centre line, 14 units from its start, so its colour has
    // hardly moved from the start colour: 0.9 * 255 rounds to 230.
    EXPECT_TRUE(Near(At(frame, {-390, 510}), {230, 51, 51, 255}, 6)) << Describe(At(frame, {-390, 510}));
    EXPECT_TRUE(Near(At(frame, {390, 690}), {51, 77, 230, 255}, 12)) << Describe(At(frame, {390, 690}));
    // Twenty units above the corner point is past the end of the first segment and before the
    // start of the second, but within the half width of 30: only the join covers it. The colour is
    // about a third of the way along, hence the wide tolerance.
    EXPECT_TRUE(Near(At(frame, {-150, 770}), {150, 60, 120, 255}, 40));  // the round join at the top
    // The tilted stroke's right end: 300 units along 20 degrees.
    const Vec2 end{300 * std::cos(20 * PI / 180) - 5, -700 + 300 * std::sin(20 * PI / 180) - 2};
    // The sample sits slightly inside the end at (281.9, -597.4), at pixel (204, 90), so it does
    // not land on the edge.
    EXPECT_TRUE(Near(At(frame, end), {242, 153, 26, 255}, 6)) << Describe(At(frame, end));
    // The tapering spiral has no pixel check of its own; this picture is what tests it.
    EXPECT_TRUE(MatchesGolden("line_renderer", 270, 480, frame));
}

TEST_F(EffectsRenderTest, ParticleFrameFromASeededBurstAndDust) {
    World& w = runner.world();
    GameObject& canvas = w.CreateObject("Canvas");
    canvas.transform().SetSize({1080, 1920});
    const TextureId dot = Dot();

    GameObject& burstObj = w.CreateObject("Burst", &canvas);
    burstObj.transform().SetAnchoredPosition({0, -200});
    ParticleSystem& burst = burstObj.AddComponent<ParticleSystem>();
    burst.SetSprite({dot, {0, 0, 1, 1}, {32, 32}});
    // Fixed seeds make the random lifetimes, speeds, sizes and colours the same in each run,
    // without which no golden could match.
    burst.main.randomSeed = 3;
    burst.main.looping = false;
    // Even the shortest life has to outlast the 30 frames below, or the count of 60 would not
    // hold.
    burst.main.startLifetime = {1.2f, 1.6f};
    burst.main.startSpeed = {500, 900};
    burst.main.startSize = {30, 60};
    burst.main.startColorChoices = {{1, 0.4f, 0.3f, 1}, {1, 0.8f, 0.2f, 1}, {0.3f, 0.7f, 1, 1}};
    burst.main.gravity = {0, -900};
    burst.shape.angle = 50;
    // With no steady rate, the single burst of 60 at time 0 is all this system emits.
    burst.emission.rateOverTime = 0;
    burst.emission.bursts = {{0, 60}};
    burst.colorOverLifetime.enabled = true;
    burst.colorOverLifetime.color = Gradient::FadeOut(0.5f);

    GameObject& dustObj = w.CreateObject("Dust", &canvas);
    dustObj.transform().SetAnchoredPosition({-300, 500});
    ParticleSystem& dust = dustObj.AddComponent<ParticleSystem>();
    dust.SetSprite({dot, {0, 0, 1, 1}, {32, 32}});
    dust.main.randomSeed = 4;
    dust.SetStartColor({0.2f, 0.25f, 0.5f, 1});
    dust.main.startLifetime = {0.4f, 0.7f};
    dust.main.startSpeed = {20, 60};
    dust.main.startSize = {14, 30};
    dust.shape.shape = EmitShape::Circle;
    dust.shape.radius = 8;
    dust.emission.rateOverTime = 40;
    dust.emission.rateOverDistance = 0.1f;
    dust.sizeOverLifetime.enabled = true;
    dust.sizeOverLifetime.end = 0.3f;

    burst.Play();
    dust.Play();
    for (int i = 0; i < 30; ++i) {  // the dust follows a pen moving right
        // The move comes before the frame, so each update sees the new position and emission by
        // distance has something to measure. The first step stays at -300; the last reaches -300 +
        // 20 * 29 = 280.
        dustObj.transform().SetAnchoredPosition({-300 + 20.0f * float(i), 500});
        runner.Frame();
    }
    ASSERT_EQ(burst.particleCount(), 60);
    ASSERT_TRUE(ui->RenderedThisFrame());
    const std::vector<uint8_t> frame = ReadTarget();
    EXPECT_TRUE(MatchesGolden("particles", 270, 480, frame));
    const RenderStats stats = ui->lastStats();
    EXPECT_EQ(stats.drawCalls, 1) << "two systems with one texture batch into one draw";

    // Cleared particles leave the next frame clean.
    burst.Clear();
    // Stop comes before Clear: a system still emitting could put new particles into the next
    // frame. The burst does not loop and has spent its particles, so Clear is enough for it.
    dust.Stop();
    dust.Clear();
    runner.Frame();
    ASSERT_TRUE(ui->RenderedThisFrame());
    const std::vector<uint8_t> empty = ReadTarget();
    EXPECT_TRUE(Near(At(empty, {0, 0}), {245, 240, 228, 255}, 1));
    // Nothing has changed since the frame before, so the renderer leaves this one undrawn. The
    // frame that removed the particles did have to be drawn, to wipe them off the target.
    runner.Frame();
    EXPECT_FALSE(ui->RenderedThisFrame());
}

}  // namespace
}  // namespace vindrel::testing
