// Labels from the baked atlas and polylines, rendered headless against goldens.
#include <gtest/gtest.h>

#include "support/paths.h"

#include <cmath>

#include "backends/golden.h"
#include "backends/render_fixture.h"
#include "engine/render/polyline.h"
#include "engine/text/text_draw.h"

namespace vindrel::testing {
namespace {

class TextAndLinesTest : public RenderFixture {
  protected:
    // The sampled coordinates and the goldens below assume this window size.
    void SetUp() override { OpenWindow(320, 240); }
};

TEST_F(TextAndLinesTest, ChineseAndLatinLabelsWithSizesAndAlignment) {
    FontAtlas font = FontAtlas::Load(test::FONT_ATLAS);
    // A placeholder font would draw boxes, so the glyph and golden checks would mean nothing; the
    // test stops here.
    ASSERT_FALSE(font.IsPlaceholder());
    for (char32_t c : std::u32string(U"第12天免费解锁+")) EXPECT_TRUE(font.Has(c)) << static_cast<int>(c);
    TextureId atlas = CreateTexture(Device(), font.AtlasBitmap());
    ASSERT_TRUE(atlas);

    DrawList list;
    list.clearColor = {250, 246, 236, 255};
    DrawListBuilder b(list);
    const Affine2D identity;
    struct Label {
        const char* text;
        float size;
        TextAnchor anchor;
        Rect box;
        Rgba8 color;
    };
    // The second and third labels share a box and are told apart by left and right alignment, so
    // they must not run into each other.
    const Label labels[] = {
        {"第12天", 56, TextAnchor::MiddleCenter, {0, 160, 320, 80}, {40, 40, 40, 255}},
        {"免费解锁", 32, TextAnchor::MiddleLeft, {10, 100, 300, 50}, {200, 60, 30, 255}},
        {"+ 10", 24, TextAnchor::MiddleRight, {10, 100, 300, 50}, {30, 120, 30, 255}},
        {"Day 12: a small label", 14, TextAnchor::LowerLeft, {10, 10, 300, 80}, {0, 0, 0, 255}},
        {"设置❤", 20, TextAnchor::UpperCenter, {10, 40, 300, 50}, {0, 0, 160, 255}},
    };
    for (const Label& l : labels) {
        TextSettings s;
        s.fontSize = l.size;
        s.alignment = l.anchor;
        TextLayout layout = LayoutText(font, l.text, s, l.box);
        AppendText(b, font, layout, identity, l.color, atlas);
    }
    Device().Render(list);
    // Ink where the big label is, paper around it.
    std::vector<uint8_t> frame = ReadTarget();
    int ink = 0;
    // Counts dark pixels in a 160 by 60 area around the centre of the first label's box. The text
    // has red 40 and the paper 250, so 128 separates them and leaves room for smoothed edges.
    for (int y = 170; y < 230; ++y)
        for (int x = 80; x < 240; ++x) ink += At(frame, 320, x, y).r < 128;
    EXPECT_GT(ink, 400);
    // This point is inside the first label's box but left of its centred text, so it must still be
    // plain paper.
    EXPECT_TRUE(Near(At(frame, 320, 20, 200), {250, 246, 236, 255}));
    EXPECT_TRUE(MatchesGolden("text", 320, 240, frame));
}

TEST_F(TextAndLinesTest, PolylinesWithJoinsCapsWidthAndColourGradient) {
    DrawList list;
    list.clearColor = {255, 255, 255, 255};
    DrawListBuilder b(list);
    const Affine2D identity;
    const Vec2 zigzag[] = {{20, 200}, {70, 150}, {120, 210}, {170, 140}, {220, 220}, {300, 160}};
    PolylineStyle round;
    round.startWidth = round.endWidth = 16;
    round.startColor = {220, 30, 30, 255};
    round.endColor = {30, 30, 220, 255};
    round.cornerVertices = 4;
    round.capVertices = 4;
    AppendPolyline(b, zigzag, 6, round, identity, DrawStyle{});

    const Vec2 bevelled[] = {{20, 110}, {120, 60}, {160, 120}, {300, 100}};
    PolylineStyle bevel;
    // Width grows from 4 to 20 while alpha falls from 255 to 60, so both are interpolated along
    // one line.
    bevel.startWidth = 4;
    bevel.endWidth = 20;
    bevel.startColor = {20, 150, 20, 255};
    bevel.endColor = {20, 150, 20, 60};
    AppendPolyline(b, bevelled, 4, bevel, identity, DrawStyle{});

    // A stroke of 500 points, mapped from local units by a scaling transform.
    std::vector<Vec2> spiral;
    for (int i = 0; i < 500; ++i) {
        // Dividing by 499, not 500, makes t reach exactly 1 at the last point. The angle then
        // covers three full turns while the radius grows from 5 to 35, which the 0.9 scale reduces
        // to 31.5.
        const float t = static_cast<float>(i) / 499.0f, a = t * 6 * PI;
        spiral.push_back({std::cos(a) * (5 + 30 * t), std::sin(a) * (5 + 30 * t)});
    }
    PolylineStyle thin;
    thin.startWidth = thin.endWidth = 1.5f;
    thin.startColor = thin.endColor = {0, 0, 0, 255};
    thin.cornerVertices = 1;
    AppendPolyline(b, spiral.data(), spiral.size(), thin,
                   Affine2D::Trs({250, 40}, 0, {1, 1}) * Affine2D::Trs({}, 0, {0.9f, 0.9f}), DrawStyle{});
    // Degenerate input draws nothing (one point without caps, repeated points).
    const Vec2 same[] = {{10, 10}, {10, 10}};
    // Two equal points give a segment with no length and so no direction to widen it along. The
    // white pixel expected at (10, 10) below proves that nothing was drawn.
    AppendPolyline(b, same, 2, bevel, identity, DrawStyle{});

    EXPECT_EQ(Device().Render(list).drawCalls, 1);  // one batch for every line
    // The samples sit at the zigzag's start and one pixel short of its end, where the gradient is
    // nearly pure; the tolerance of 12 absorbs the small shift.
    EXPECT_TRUE(Near(ScreenAt(20, 200), {220, 30, 30, 255}, 12)) << Describe(ScreenAt(20, 200));
    EXPECT_TRUE(Near(ScreenAt(299, 160), {30, 30, 220, 255}, 12)) << Describe(ScreenAt(299, 160));
    // At x = 70 the zigzag turns at y = 150 with a half-width of 8, so a point 50 above the corner
    // must stay clear.
    EXPECT_TRUE(Near(ScreenAt(70, 200), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(ScreenAt(10, 10), {255, 255, 255, 255}));
    EXPECT_TRUE(MatchesGolden("polylines", 320, 240, ReadTarget()));
}

TEST_F(TextAndLinesTest, MissingAtlasShowsBoxesAndLogs) {
    // A failed load still returns a usable font, whose bitmap is uploaded and drawn below like
    // that of a real atlas.
    FontAtlas font = FontAtlas::Load("/nonexistent/ui_font.json");
    EXPECT_TRUE(font.IsPlaceholder());
    EXPECT_TRUE(
        log.Contains("font: /nonexistent/ui_font.json: cannot open the atlas metrics; text shows as boxes"));
    TextureId atlas = CreateTexture(Device(), font.AtlasBitmap());
    DrawList list;
    list.clearColor = {255, 255, 255, 255};
    DrawListBuilder b(list);
    TextSettings s;
    s.fontSize = 40;
    s.alignment = TextAnchor::MiddleCenter;
    TextLayout layout = LayoutText(font, "第12天", s, {0, 0, 320, 240});
    // One quad for each of the four characters, so missing glyphs are neither dropped nor merged.
    EXPECT_EQ(layout.quads.size(), 4u);
    AppendText(b, font, layout, Affine2D{}, {0, 0, 0, 255}, atlas);
    Device().Render(list);
    std::vector<uint8_t> frame = ReadTarget();
    int ink = 0;
    // Pixels are four bytes each, so this step reads the red channel; black boxes on white count
    // as ink.
    for (size_t i = 0; i < frame.size(); i += 4) ink += frame[i] < 128;
    EXPECT_GT(ink, 200);  // visible boxes, not nothing
}

}  // namespace
}  // namespace vindrel::testing
