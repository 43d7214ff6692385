#include "game/stage/block_painter.h"

#include <gtest/gtest.h>

#include <random>

namespace vindrel {
namespace {

constexpr Rgba8 BG{0, 0, 0, 0};
constexpr Rgba8 INK{0, 0, 0, 255};

PixelCanvas Blank(int w, int h) {
    PixelCanvas c;
    c.width = w;
    c.height = h;
    c.Fill(BG);
    return c;
}

// Paints the same segment both ways on fresh canvases and compares every pixel.
void ExpectSame(int w, int h, Vec3 a, Vec3 b, int bw, int bh) {
    PixelCanvas ref = Blank(w, h), fast = Blank(w, h);
    IntRect r1 = LineToReference(ref, a, b, bw, bh, INK);
    BlockPainter painter;
    IntRect r2 = painter.LineTo(fast, a, b, bw, bh, INK);
    ASSERT_TRUE(ref.pixels == fast.pixels) << "segment (" << a.x << "," << a.y << ")-(" << b.x << "," << b.y
                                           << ") blocks " << bw << "x" << bh << " on " << w << "x" << h;
    EXPECT_EQ(r1, r2);
}

TEST(BlockPainter, MatchesTheReferenceOnRandomSegments) {
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> coord(-30.f, 230.f);
    std::uniform_int_distribution<int> block(1, 14);
    for (int n = 0; n < 400; ++n)
        ExpectSame(200, 150, {coord(rng), coord(rng)}, {coord(rng), coord(rng)}, block(rng), block(rng));
}

TEST(BlockPainter, MatchesTheReferenceAlongAndAcrossEveryEdge) {
    const int W = 120, H = 90;
    struct Seg {
        Vec3 a, b;
    };
    std::vector<Seg> cases = {
        {{0, 0}, {W, 0}},
        {{0, H}, {W, H}},
        {{0, 0}, {0, H}},
        {{W, 0}, {W, H}},
        {{-20, 45}, {140, 45}},
        {{60, -20}, {60, 110}},
        {{-5, -5}, {125, 95}},
        {{3, 3}, {4.5f, 3}},
        {{W - 1, 2}, {W + 6, 2}},
        {{1, H - 1}, {1, H + 9}},
        {{0.5f, 0.5f}, {0.5f, 0.5f}},
        {{119.9f, 89.9f}, {0, 0}},
        {{4200.25f, 45.5f}, {-20, 44}},  // far coordinates take the block-by-block path
    };
    for (auto& c : cases)
        for (int b : {1, 2, 10, 13}) {
            ExpectSame(W, H, c.a, c.b, b, b);
            ExpectSame(W, H, c.b, c.a, b, 10);
        }
}

TEST(BlockPainter, EdgeWritesFollowTheReferenceQuirks) {
    // A block write at x = 0 is zero wide, so nothing is painted in column 0 by it.
    PixelCanvas c = Blank(50, 50);
    BlockPainter painter;
    IntRect r = painter.LineTo(c, {5, 25}, {0, 25}, 10, 10, INK);
    EXPECT_FALSE(r.Empty());
    EXPECT_EQ(c.At(0, 25), BG);
    // A segment shorter than one pixel paints nothing.
    EXPECT_TRUE(painter.LineTo(c, {10, 10}, {10.5f, 10}, 10, 10, INK).Empty());
}

}  // namespace
}  // namespace vindrel
