#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/polyline.h"

namespace vindrel {
namespace {

float Turn(Vec2 a, Vec2 b, Vec2 c) {  // degrees the path turns at b
    const Vec2 u = b - a, v = c - b;
    const float cosine = (u.x * v.x + u.y * v.y) / (u.Length() * v.Length());
    return std::acos(std::clamp(cosine, -1.f, 1.f)) * 180 / float(M_PI);
}

// Where each given point lies in the curve, in order; -1 for one it does not pass exactly.
std::vector<int> Passes(const std::vector<Vec2>& given, const std::vector<Vec2>& curve) {
    std::vector<int> at;
    size_t from = 0;
    for (Vec2 p : given) {
        int found = -1;
        for (size_t i = from; i < curve.size() && found < 0; ++i)
            if (curve[i] == p) found = int(i), from = i + 1;
        at.push_back(found);
    }
    return at;
}

TEST(CurveThrough, PassesEveryPointSmoothlyAndKeepsCorners) {
    // Picture points of real answer lines: an umbrella's dome, a C-shaped mug handle and a
    // zig-zag grin; then a loop round a circle.
    const std::vector<Vec2> dome{{300, 420}, {330, 360}, {380, 315}, {440, 290}, {500, 282},
                                 {560, 290}, {620, 315}, {670, 360}, {700, 420}};
    const std::vector<Vec2> handle{{640, 430}, {700, 425}, {745, 455}, {760, 510},
                                   {745, 565}, {700, 595}, {640, 590}};
    const std::vector<Vec2> grin{{380, 600}, {420, 640}, {460, 600}, {500, 640},
                                 {540, 600}, {580, 640}, {620, 600}};
    std::vector<Vec2> circle;
    for (int k = 0; k < 8; ++k)
        circle.push_back(
            {200 * std::cos(float(k) * float(M_PI) / 4), 200 * std::sin(float(k) * float(M_PI) / 4)});
    struct Case {
        const char* what;
        std::vector<Vec2> points;
        bool loop;
        float maxTurn;  // degrees between consecutive drawn segments, corners aside
        bool corners;   // every given point is a corner: straight spans between them
    };
    for (const Case& c : {Case{"dome", dome, false, 4, false}, Case{"handle", handle, false, 8, false},
                          Case{"grin", grin, false, 0.5f, true}, Case{"circle", circle, true, 4, false}}) {
        SCOPED_TRACE(c.what);
        const std::vector<Vec2> curve = CurveThrough(c.points, c.loop);
        const std::vector<int> at = Passes(c.points, curve);
        for (int i : at) ASSERT_GE(i, 0) << "misses a given point";
        EXPECT_EQ(at.front(), 0);
        if (!c.loop) {
            EXPECT_EQ(at.back(), int(curve.size()) - 1);
        }
        const size_t n = curve.size();
        for (size_t i = 0; i < n; ++i) {
            if (!c.loop && i + 1 == n) break;
            const Vec2 a = curve[i], b = curve[(i + 1) % n];
            EXPECT_LE(Vec2::Distance(a, b), 9);  // about the default step of 6
            if (!c.loop && i + 2 >= n) continue;
            const bool atCorner = c.corners && std::count(c.points.begin(), c.points.end(), b) > 0;
            if (!atCorner) {
                EXPECT_LE(Turn(a, b, curve[(i + 2) % n]), c.maxTurn) << "at " << b.x << ", " << b.y;
            }
        }
        for (Vec2 p : c.loop ? curve : std::vector<Vec2>{})
            EXPECT_NEAR(p.Length(), 200, 3) << "strays from the circle";
    }
}

TEST(CurveThrough, RepeatedPointsAndShortLinesComeBackAsGiven) {
    struct Case {
        std::vector<Vec2> points, expect;
    };
    for (const Case& c :
         {Case{{}, {}}, Case{{{5, 5}}, {{5, 5}}}, Case{{{0, 0}, {0, 0}, {9, 0}}, {{0, 0}, {9, 0}}}}) {
        EXPECT_EQ(CurveThrough(c.points, false), c.expect);
    }
    const std::vector<Vec2> curve = CurveThrough({{0, 0}, {0, 0}, {60, 0}, {60, 0}, {120, 40}}, false);
    for (Vec2 p : curve) ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    for (int i : Passes({{0, 0}, {60, 0}, {120, 40}}, curve)) EXPECT_GE(i, 0);
}

}  // namespace
}  // namespace vindrel
