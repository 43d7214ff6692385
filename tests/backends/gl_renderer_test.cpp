// The GL renderer drawing plain draw lists headless, checked by pixels and goldens.
#include <gtest/gtest.h>

#include "backends/golden.h"
#include "backends/render_fixture.h"

namespace vindrel::testing {
namespace {

constexpr Rgba8 RED{255, 0, 0, 255}, GREEN{0, 255, 0, 255}, BLUE{0, 0, 255, 255}, WHITE{255, 255, 255, 255};
constexpr Rgba8 GRAY{60, 60, 60, 255}, YELLOW{255, 255, 0, 255};

// 2x2 texels, bottom row first: red, green / blue, white.
TextureId QuadrantTexture(RenderDevice& device) {
    const uint8_t px[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    return device.CreateTexture({2, 2, TextureFilter::Nearest}, px);
}

class GlRendererTest : public RenderFixture {};

TEST_F(GlRendererTest, QuadsWithPivotRotationTintUvAndBlending) {
    TextureId tex = QuadrantTexture(Device());
    ASSERT_TRUE(tex);
    DrawList list;
    list.clearColor = GRAY;
    DrawListBuilder b(list);
    DrawStyle textured{tex};
    DrawVertex v[4];
    // Whole texture, centred pivot.
    Quad(v, 64, 64, 80, 80);
    b.AddQuad(textured, v);
    // Only the white quadrant, tinted yellow, pivot at the bottom-left corner, rotated 30 degrees.
    Quad(v, 150, 20, 60, 60, 30, YELLOW, 0, 0, 0.5f, 0.5f, 0.5f, 0.5f);
    b.AddQuad(textured, v);
    // Translucent plain blue over the first quad's right half.
    AddQuad(b, DrawStyle{}, 104, 64, 40, 100, 0, {0, 0, 255, 128});
    // Additive red over the grey background.
    DrawStyle additive{};
    additive.blend = BlendMode::Additive;
    AddQuad(b, additive, 64, 200, 60, 30, -15, {255, 0, 0, 255});
    // A destroyed texture draws as the placeholder checker.
    TextureId gone = Device().CreateTexture({4, 4}, nullptr);
    Device().DestroyTexture(gone);
    AddQuad(b, DrawStyle{gone}, 192, 192, 64, 64);
    RenderStats stats = Device().Render(list);
    EXPECT_EQ(stats.drawCalls, 4);  // the two textured quads share a batch

    EXPECT_TRUE(Near(ScreenAt(40, 40), RED)) << Describe(ScreenAt(40, 40));
    EXPECT_TRUE(Near(ScreenAt(80, 40), GREEN));
    EXPECT_TRUE(Near(ScreenAt(40, 90), BLUE));
    EXPECT_TRUE(Near(ScreenAt(96, 96), {128, 128, 255, 255}, 3)) << Describe(ScreenAt(96, 96));
    EXPECT_TRUE(Near(ScreenAt(10, 150), GRAY));
    EXPECT_TRUE(Near(ScreenAt(150, 50), YELLOW)) << Describe(ScreenAt(150, 50));  // inside the rotated quad
    EXPECT_TRUE(Near(ScreenAt(205, 25), GRAY));  // right of its unrotated spot
    EXPECT_TRUE(Near(ScreenAt(64, 200), {255, 60, 60, 255}, 2)) << Describe(ScreenAt(64, 200));
    EXPECT_TRUE(log.Contains("renderer: draw with a missing texture (id " + std::to_string(gone.value) +
                             "); showing a placeholder"));
    EXPECT_TRUE(MatchesGolden("quads", 256, 256, ReadTarget()));
}

TEST_F(GlRendererTest, MasksClipChildrenToRotatedAndNestedRectangles) {
    DrawList list;
    list.clearColor = GRAY;
    DrawListBuilder b(list);
    DrawVertex outer[4], inner[4];
    Quad(outer, 128, 128, 180, 100, 30);
    Quad(inner, 150, 128, 50, 200, -20);
    b.PushMask(outer, 4);
    AddQuad(b, {}, 128, 128, 256, 256, 0, RED);
    b.PushMask(inner, 4);
    AddQuad(b, {}, 128, 128, 256, 256, 0, GREEN);
    b.PopMask();
    AddQuad(b, {}, 40, 128, 60, 60, 0, YELLOW);  // back to the outer mask only
    b.PopMask();
    AddQuad(b, {}, 20, 20, 30, 30, 0, BLUE);  // unmasked
    EXPECT_EQ(b.Finish(), 0);
    RenderStats stats = Device().Render(list);
    EXPECT_EQ(stats.maskOps, 4);

    EXPECT_TRUE(Near(ScreenAt(150, 128), GREEN)) << Describe(ScreenAt(150, 128));  // in both masks
    EXPECT_TRUE(Near(ScreenAt(100, 110), RED)) << Describe(ScreenAt(100, 110));    // outer only
    EXPECT_TRUE(Near(ScreenAt(150, 230), GRAY))
        << Describe(ScreenAt(150, 230));         // inner only: clipped by outer
    EXPECT_TRUE(Near(ScreenAt(230, 40), GRAY));  // outside both
    EXPECT_TRUE(Near(ScreenAt(60, 120), YELLOW)) << Describe(ScreenAt(60, 120));  // yellow inside outer
    EXPECT_TRUE(Near(ScreenAt(20, 150), GRAY)) << Describe(ScreenAt(20, 150));    // yellow outside outer
    EXPECT_TRUE(Near(ScreenAt(20, 20), BLUE));
    EXPECT_TRUE(MatchesGolden("masks", 256, 256, ReadTarget()));
}

TEST_F(GlRendererTest, DirtyRectangleUpdateUploadsOnlyThatRectangle) {
    std::vector<uint8_t> cpu(64 * 64 * 4);
    for (size_t i = 0; i < cpu.size(); i += 4) cpu[i] = 0, cpu[i + 1] = 0, cpu[i + 2] = 255, cpu[i + 3] = 255;
    TextureId tex = Device().CreateTexture({64, 64, TextureFilter::Nearest}, cpu.data());
    // The CPU copy turns red everywhere, but only two rectangles are sent.
    for (size_t i = 0; i < cpu.size(); i += 4) cpu[i] = 255, cpu[i + 2] = 0;
    const int stride = 64 * 4;
    EXPECT_TRUE(Device().UpdateTexture(tex, {8, 8, 16, 16}, cpu.data() + (8 * 64 + 8) * 4, stride));
    // Partly outside: clipped to the texture, never written past it.
    EXPECT_TRUE(Device().UpdateTexture(tex, {56, 40, 16, 8}, cpu.data() + (40 * 64 + 48) * 4, stride));
    DrawList list;
    DrawListBuilder b(list);
    DrawVertex v[4];
    Quad(v, 0, 0, 256, 256, 0, WHITE, 0, 0);
    b.AddQuad(DrawStyle{tex}, v);
    Device().Render(list);
    EXPECT_TRUE(Near(ScreenAt(8 * 4 + 2, 8 * 4 + 2), RED));
    EXPECT_TRUE(Near(ScreenAt(23 * 4 + 2, 23 * 4 + 2), RED));
    EXPECT_TRUE(Near(ScreenAt(24 * 4 + 2, 24 * 4 + 2), BLUE));
    EXPECT_TRUE(Near(ScreenAt(7 * 4 + 2, 8 * 4 + 2), BLUE));
    EXPECT_TRUE(Near(ScreenAt(63 * 4 + 2, 40 * 4 + 2), RED));
    EXPECT_TRUE(Near(ScreenAt(55 * 4 + 2, 40 * 4 + 2), BLUE));
    EXPECT_TRUE(Near(ScreenAt(60 * 4, 48 * 4 + 2), BLUE));
    EXPECT_TRUE(MatchesGolden("dirty_rect", 256, 256, ReadTarget()));
}

TEST_F(GlRendererTest, RenderToTextureReadBackAndScreenCapture) {
    TextureId target = Device().CreateRenderTarget({64, 64});
    ASSERT_TRUE(target);
    DrawList offscreen;
    offscreen.clearColor = {0, 0, 0, 0};
    {
        DrawListBuilder b(offscreen);
        AddQuad(b, {}, 16, 16, 32, 32, 0, RED);  // bottom-left quarter
        DrawVertex mask[4];
        Quad(mask, 48, 48, 20, 20, 45);
        b.PushMask(mask, 4);  // stencil works in render targets too
        AddQuad(b, {}, 48, 48, 32, 32, 0, GREEN);
        b.PopMask();
    }
    Device().Render(offscreen, target);
    std::vector<uint8_t> pixels = ReadTarget(target);
    ASSERT_EQ(pixels.size(), 64u * 64 * 4);
    EXPECT_TRUE(Near(At(pixels, 64, 4, 4), RED));
    EXPECT_TRUE(Near(At(pixels, 64, 48, 48), GREEN));
    EXPECT_TRUE(Near(At(pixels, 64, 34, 34), {0, 0, 0, 0}));  // square corner cut by the diamond mask
    EXPECT_TRUE(Near(At(pixels, 64, 60, 4), {0, 0, 0, 0}));

    DrawList screen;
    screen.clearColor = GRAY;
    {
        DrawListBuilder b(screen);
        DrawVertex v[4];
        Quad(v, 0, 128, 128, 128, 0, WHITE, 0, 0);
        b.AddQuad(DrawStyle{target}, v);
        AddQuad(b, {}, 192, 192, 64, 64, 0, BLUE);
    }
    Device().Render(screen);
    EXPECT_TRUE(Near(ScreenAt(10, 138), RED));  // the target keeps its orientation on screen
    EXPECT_TRUE(Near(ScreenAt(96, 224), GREEN));

    // Capture the finished screen into a texture and show it again at half size.
    TextureId capture = Device().CreateTexture({256, 256}, nullptr);
    ASSERT_TRUE(Device().CopyToTexture(SCREEN_TARGET, {0, 0, 256, 256}, capture, 0, 0));
    DrawList again;
    again.clearColor = {255, 255, 255, 255};
    {
        DrawListBuilder b(again);
        DrawVertex v[4];
        Quad(v, 128, 0, 128, 128, 0, WHITE, 0, 0);
        b.AddQuad(DrawStyle{capture}, v);
    }
    Device().Render(again);
    EXPECT_TRUE(Near(ScreenAt(128 + 5, 69), RED)) << Describe(ScreenAt(133, 69));
    EXPECT_TRUE(Near(ScreenAt(128 + 96, 96), BLUE));
    EXPECT_TRUE(Near(ScreenAt(20, 20), WHITE));
    EXPECT_TRUE(MatchesGolden("render_target", 256, 256, ReadTarget()));
    EXPECT_TRUE(log.Lines().empty());
}

// An opaque texture takes a screen copy on the GPU whatever the screen's alpha, and samples
// with alpha 1: a translucent frame comes back solid. Its CPU uploads drop the alpha too.
TEST_F(GlRendererTest, OpaqueTexturesTakeScreenCopiesAndSampleSolid) {
    DrawList frame;
    frame.clearColor = {0, 0, 0, 0};
    {
        DrawListBuilder b(frame);
        DrawStyle replace{};
        replace.blend = BlendMode::Opaque;
        AddQuad(b, replace, 64, 128, 128, 256, 0, {255, 0, 0, 100});  // left half: red, alpha 100
    }
    Device().Render(frame);
    const uint8_t blue[16] = {0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0};
    TextureId capture = Device().CreateTexture({256, 256, TextureFilter::Nearest, true}, nullptr);
    ASSERT_TRUE(Device().CopyToTexture(SCREEN_TARGET, {0, 0, 256, 256}, capture, 0, 0));
    ASSERT_TRUE(Device().UpdateTexture(capture, {200, 10, 2, 2}, blue, 8));  // alpha 0 given, dropped

    DrawList again;
    again.clearColor = WHITE;
    {
        DrawListBuilder b(again);
        DrawVertex v[4];
        Quad(v, 0, 0, 256, 256, 0, WHITE, 0, 0);
        b.AddQuad(DrawStyle{capture}, v);
    }
    Device().Render(again);
    EXPECT_TRUE(Near(ScreenAt(30, 30), RED)) << Describe(ScreenAt(30, 30));  // not blended with white
    EXPECT_TRUE(Near(ScreenAt(150, 150), {0, 0, 0, 255})) << Describe(ScreenAt(150, 150));
    EXPECT_TRUE(Near(ScreenAt(201, 11), BLUE)) << Describe(ScreenAt(201, 11));
    EXPECT_TRUE(log.Lines().empty());
    // A render target keeps its alpha even when asked for none.
    TextureId target = Device().CreateRenderTarget({16, 16, TextureFilter::Linear, true});
    ASSERT_TRUE(target);
    DrawList clear;
    clear.clearColor = {0, 0, 0, 0};
    Device().Render(clear, target);
    EXPECT_EQ(ReadTarget(target)[3], 0);
}

// A text atlas: one byte a texel, which the shaders see as alpha over black.
TEST_F(GlRendererTest, AlphaOnlyTexturesTakeOneByteATexel) {
    const uint8_t coverage[4] = {0, 255, 128, 0};  // 2x2, bottom row first
    TextureDesc desc{2, 2, TextureFilter::Nearest};
    desc.alphaOnly = true;
    TextureId atlas = Device().CreateTexture(desc, coverage);
    ASSERT_TRUE(atlas);
    const uint8_t full = 255;
    ASSERT_TRUE(Device().UpdateTexture(atlas, {1, 1, 1, 1}, &full, 1));  // top right
    DrawList list;
    list.clearColor = WHITE;
    DrawListBuilder b(list);
    DrawVertex v[4];
    Quad(v, 0, 0, 256, 256, 0, WHITE, 0, 0);
    b.AddQuad(DrawStyle{atlas}, v);
    Device().Render(list);
    EXPECT_TRUE(Near(ScreenAt(60, 60), WHITE)) << Describe(ScreenAt(60, 60));
    EXPECT_TRUE(Near(ScreenAt(190, 60), {0, 0, 0, 255})) << Describe(ScreenAt(190, 60));
    EXPECT_TRUE(Near(ScreenAt(60, 190), {127, 127, 127, 255}, 2)) << Describe(ScreenAt(60, 190));
    EXPECT_TRUE(Near(ScreenAt(190, 190), {0, 0, 0, 255})) << Describe(ScreenAt(190, 190));
    // A screen copy has nowhere to go in it.
    EXPECT_FALSE(Device().CopyToTexture(SCREEN_TARGET, {0, 0, 2, 2}, atlas, 0, 0));
    EXPECT_TRUE(log.Contains("renderer: CopyToTexture into an alpha-only texture"));
}

TEST_F(GlRendererTest, LetterboxedViewportWithBarsAndScissor) {
    window->Resize(300, 200);
    DrawList list;
    list.viewport = LetterboxViewport(window->DrawableSize(), 1080, 1920);
    EXPECT_EQ(list.viewport, (IntRect{93, 0, 113, 200}));
    list.barColor = {0, 0, 0, 255};
    list.clearColor = WHITE;
    DrawListBuilder b(list);
    // Positions are viewport pixels; geometry past the canvas edge stays inside it.
    AddQuad(b, {}, 0, 100, 60, 60, 0, RED);
    Device().Render(list);
    EXPECT_TRUE(Near(ScreenAt(50, 100), {0, 0, 0, 255}));   // bar
    EXPECT_TRUE(Near(ScreenAt(90, 100), {0, 0, 0, 255}));   // bar, where the quad would spill
    EXPECT_TRUE(Near(ScreenAt(100, 100), RED));             // quad inside the canvas
    EXPECT_TRUE(Near(ScreenAt(150, 100), WHITE));           // canvas
    EXPECT_TRUE(Near(ScreenAt(250, 100), {0, 0, 0, 255}));  // other bar
}

TEST_F(GlRendererTest, PartialRedrawTouchesOnlyItsRectangleAndTotalsCountWhatWasDrawn) {
    const RenderTotals before = Device().Totals();
    DrawList list;
    list.clearColor = GRAY;
    DrawListBuilder b(list);
    AddQuad(b, {}, 64, 64, 64, 64, 0, RED);
    AddQuad(b, DrawStyle{QuadrantTexture(Device())}, 192, 192, 32, 32);
    // A green band down the screen, masked to a strip near the top: it must not show in the
    // rectangle below.
    DrawVertex mask[4];
    Quad(mask, 110, 220, 40, 20);
    b.PushMask(mask, 4);
    AddQuad(b, {}, 107.5f, 128, 15, 256, 0, GREEN);
    b.PopMask();
    RenderStats full = Device().Render(list);
    // The clear, both quads, the mask twice and the band (covered, if mostly masked away).
    EXPECT_EQ(full.pixels, 256 * 256 + 64 * 64 + 32 * 32 + 2 * 40 * 20 + 15 * 256);

    // Now blue, but redrawn only in a rectangle across the quad's right edge.
    list.vertices[0].color = list.vertices[1].color = list.vertices[2].color = list.vertices[3].color = BLUE;
    list.redraw = {{80, 40, 40, 20}};
    RenderStats partial = Device().Render(list);
    EXPECT_EQ(partial.pixels, 40 * 20 + 16 * 20);  // its clear and the quad's part inside it
    EXPECT_EQ(partial.drawCalls, 1);               // what covers none of it is not sent
    EXPECT_TRUE(Near(ScreenAt(85, 50), BLUE)) << Describe(ScreenAt(85, 50));
    EXPECT_TRUE(Near(ScreenAt(105, 50), GRAY)) << Describe(ScreenAt(105, 50));     // the band is masked
    EXPECT_TRUE(Near(ScreenAt(70, 50), RED)) << Describe(ScreenAt(70, 50));        // left of the rectangle
    EXPECT_TRUE(Near(ScreenAt(85, 70), RED)) << Describe(ScreenAt(85, 70));        // above it
    EXPECT_TRUE(Near(ScreenAt(118, 50), GRAY)) << Describe(ScreenAt(118, 50));     // cleared, nothing on it
    EXPECT_TRUE(Near(ScreenAt(107, 220), GREEN)) << Describe(ScreenAt(107, 220));  // in the mask, kept
    EXPECT_TRUE(Near(ScreenAt(200, 200), WHITE));                                  // the other quad kept

    // A render target's list counts its draws and pixels but is not a frame.
    TextureId target = Device().CreateRenderTarget({16, 16});
    DrawList small;
    Device().Render(small, target);
    const RenderTotals after = Device().Totals();
    EXPECT_EQ(after.framesDrawn - before.framesDrawn, 2);
    EXPECT_EQ(after.drawCalls - before.drawCalls, full.drawCalls + partial.drawCalls);
    EXPECT_EQ(after.pixelsDrawn - before.pixelsDrawn, full.pixels + partial.pixels + 16 * 16);
}

// Batching past what a quad does not overlap leaves the picture as drawn in order: a crowd
// of translucent quads of three textures and a mask, drawn both ways.
TEST_F(GlRendererTest, AReorderedListDrawsTheSamePixels) {
    const TextureId textures[3] = {QuadrantTexture(Device()), TextureId{}, QuadrantTexture(Device())};
    std::vector<uint8_t> shown[2];
    size_t commands[2] = {0, 0};
    for (int reorder = 0; reorder < 2; ++reorder) {
        DrawList list;
        list.clearColor = GRAY;
        DrawListBuilder b(list, reorder == 1);
        uint32_t seed = 7;
        auto next = [&seed](int range) {
            seed = seed * 1664525u + 1013904223u;
            return int((seed >> 8) % uint32_t(range));
        };
        for (int i = 0; i < 120; ++i) {
            if (i == 60) {
                DrawVertex mask[4];
                Quad(mask, 128, 128, 120, 90, 20);
                b.PushMask(mask, 4);
            }
            if (i == 90) b.PopMask();
            const Rgba8 tint{uint8_t(next(256)), uint8_t(next(256)), uint8_t(next(256)),
                             uint8_t(60 + next(190))};
            AddQuad(b, DrawStyle{textures[next(3)]}, float(next(256)), float(next(256)), float(8 + next(40)),
                    float(8 + next(40)), float(next(4) * 15), tint);
        }
        b.Finish();
        commands[reorder] = list.commands.size();
        Device().Render(list);
        shown[reorder] = ReadTarget();
    }
    EXPECT_LT(commands[1], commands[0] / 2);
    EXPECT_EQ(shown[0], shown[1]);
}

// A long command (a stroke) redrawn in a small rectangle sends only the runs of its triangles
// that reach into it; two rectangles are drawn one after the other.
TEST_F(GlRendererTest, APartialRedrawSendsOnlyTheTrianglesThatReachItsRectangles) {
    DrawList list;
    list.clearColor = GRAY;
    {
        DrawListBuilder b(list);
        for (int i = 0; i < 400; ++i)  // a band of thin quads across the screen, left to right
            AddQuad(b, {}, 0.64f * float(i) + 0.32f, 128, 0.64f, 100, 0, RED);
    }
    ASSERT_EQ(list.commands.size(), 1u);
    Device().Render(list);
    const std::vector<uint8_t> full = ReadTarget();
    // Blue now, but redrawn only near both ends.
    for (DrawVertex& v : list.vertices) v.color = BLUE;
    list.redraw = {{0, 100, 20, 20}, {230, 100, 20, 20}};
    const RenderStats partial = Device().Render(list);
    EXPECT_EQ(partial.drawCalls, 2);
    EXPECT_LT(partial.triangles, 800 / 2);
    EXPECT_TRUE(Near(ScreenAt(10, 110), BLUE));
    EXPECT_TRUE(Near(ScreenAt(240, 110), BLUE));
    EXPECT_TRUE(Near(ScreenAt(128, 110), RED));  // between them: as it was
    // And the rectangles hold what a whole redraw of the blue band would.
    list.redraw.clear();
    Device().Render(list);
    const std::vector<uint8_t> blue = ReadTarget();
    list.redraw = {{0, 100, 20, 20}};
    for (DrawVertex& v : list.vertices) v.color = RED;
    Device().Render(list);
    for (DrawVertex& v : list.vertices) v.color = BLUE;
    Device().Render(list);
    EXPECT_EQ(ReadTarget(), blue);
    EXPECT_NE(full, blue);
}

TEST_F(GlRendererTest, PageFoldMaterialFollowsFlip) {
    std::vector<uint8_t> px(32 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            uint8_t* p = px.data() + (y * 32 + x) * 4;
            p[0] = static_cast<uint8_t>(x * 8), p[1] = static_cast<uint8_t>(y * 8), p[2] = 160, p[3] = 255;
        }
    TextureId tex = Device().CreateTexture({32, 32}, px.data());
    DrawList list;
    list.clearColor = GRAY;
    DrawListBuilder b(list);
    const float flips[4] = {1.0f, 0.5f, 0.0f, -0.5f};
    for (int i = 0; i < 4; ++i) {
        const MaterialParam param{"_Flip", flips[i]};
        DrawStyle style{tex, BlendMode::Alpha, "page_fold", &param, 1};
        DrawVertex v[4];
        Quad(v, 4 + i * 63.0f, 40, 58, 120, 0, WHITE, 0, 0);
        b.AddQuad(style, v);
    }
    // An unknown material draws plain and is reported once.
    DrawStyle unknown{tex, BlendMode::Alpha, "no_such_material"};
    AddQuad(b, unknown, 128, 210, 60, 40);
    EXPECT_EQ(Device().Render(list).drawCalls, 5);
    EXPECT_FALSE(Near(ScreenAt(4 + 54, 100), GRAY));       // _Flip 1: flat and whole
    EXPECT_TRUE(Near(ScreenAt(4 + 63 + 50, 100), GRAY));   // _Flip 0.5: the right quarter is lifted off...
    EXPECT_FALSE(Near(ScreenAt(4 + 63 + 36, 100), GRAY));  // ...and lies over the next quarter
    EXPECT_TRUE(Near(ScreenAt(4 + 63 * 2 + 45, 100), GRAY)) << Describe(ScreenAt(4 + 63 * 2 + 45, 100));
    EXPECT_TRUE(Near(ScreenAt(4 + 63 * 3 + 20, 100), GRAY));  // _Flip -0.5: only a quarter is left
    EXPECT_FALSE(Near(ScreenAt(4 + 63 * 3 + 8, 100), GRAY));
    EXPECT_EQ(log.Count("renderer: unknown material \"no_such_material\"; drawing it plain"), 1);
    EXPECT_TRUE(MatchesGolden("page_fold", 256, 256, ReadTarget()));
}

TEST_F(GlRendererTest, EffectMaterialsRegisterByNameWithFloatParameters) {
    MaterialDesc tint{
        "fade", "void main() { gl_FragColor = vec4(v_color.rgb * _Amount, 1.0); }", {{"_Amount", 1}}};
    ASSERT_TRUE(Device().RegisterMaterial(tint));
    EXPECT_TRUE(Device().HasMaterial("fade"));
    EXPECT_FALSE(Device().RegisterMaterial({"broken", "void main() { gl_FragColor = nonsense; }", {}}));
    EXPECT_FALSE(Device().HasMaterial("broken"));
    EXPECT_FALSE(Device().RegisterMaterial({"badname", "void main() {}", {{"1x", 0}}}));
    DrawList list;
    DrawListBuilder b(list);
    const MaterialParam half{"_Amount", 0.5f};
    AddQuad(b, DrawStyle{{}, BlendMode::Opaque, "fade", &half, 1}, 64, 128, 100, 100, 0, WHITE);
    AddQuad(b, DrawStyle{{}, BlendMode::Opaque, "fade"}, 192, 128, 100, 100, 0, WHITE);  // default 1
    EXPECT_EQ(Device().Render(list).drawCalls, 2);
    EXPECT_TRUE(Near(ScreenAt(64, 128), {128, 128, 128, 255}, 2)) << Describe(ScreenAt(64, 128));
    EXPECT_TRUE(Near(ScreenAt(192, 128), WHITE));
    EXPECT_TRUE(log.Contains("renderer: material \"badname\": bad parameter name \"1x\""));
}

TEST_F(GlRendererTest, StaleHandlesAndBadRectanglesAreRefusedSafely) {
    TextureId tex = Device().CreateTexture({8, 8}, nullptr);
    Device().DestroyTexture(tex);
    TextureId reused = Device().CreateTexture({8, 8}, nullptr);
    EXPECT_NE(tex, reused);  // same slot, new generation
    EXPECT_EQ(Device().TextureSize(tex), (IntSize{0, 0}));
    const uint8_t px[4] = {1, 2, 3, 4};
    EXPECT_FALSE(Device().UpdateTexture(tex, {0, 0, 1, 1}, px, 4));
    std::vector<uint8_t> out;
    EXPECT_FALSE(Device().ReadPixels(tex, {0, 0, 1, 1}, out));               // not a render target
    EXPECT_FALSE(Device().ReadPixels(SCREEN_TARGET, {250, 0, 10, 1}, out));  // past the edge
    EXPECT_FALSE(Device().CreateTexture({0, 5}, nullptr));
    EXPECT_FALSE(Device().CopyToTexture(SCREEN_TARGET, {0, 0, 4, 4}, tex, 0, 0));
    DrawList list;
    DrawListBuilder b(list);
    AddQuad(b, {}, 10, 10, 5, 5);
    list.commands.back().indexCount = 600;  // points past the index buffer
    EXPECT_EQ(Device().Render(list).drawCalls, 0);
    EXPECT_TRUE(log.Contains("renderer: a draw command points outside its list; skipped"));
    EXPECT_EQ(Device().Render(list, tex).drawCalls, 0);  // a plain texture is no target
}

}  // namespace
}  // namespace vindrel::testing
