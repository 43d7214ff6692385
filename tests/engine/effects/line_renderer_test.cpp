/*
 * Checks the geometry a LineRenderer builds from its points: a test sets points, widths and
 * options, Populate writes the stroke into a draw list, and the vertices are measured in pixels.
 * The painter's transform puts the origin at the viewport's centre and scales by the canvas factor
 * s, so an expected position is the centre plus units times s. A bounding box is enough for
 * lengths and widths, while the curve test asks whether some triangle covers a chosen point. The
 * last test also watches the world's changed flag, which tells whether the line asked for a
 * redraw.
 */
#include "engine/effects/line_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/runner.h"
#include "engine/text/font_atlas.h"
#include "engine/ui/ui_painter.h"

namespace vindrel {
namespace {

struct LineRendererTest : ::testing::Test {
    HeadlessRunner runner;
    World& world = runner.world();
    LineRenderer& line = world.CreateObject("Line").AddComponent<LineRenderer>();
    // The painter takes a font even when, as here, no text is drawn.
    FontAtlas font = FontAtlas::Placeholder();

    // The stroke's geometry in viewport pixels, as the UI renderer would take it.
    DrawList Draw() {
        DrawList list;
        DrawListBuilder builder(list);
        const float s = world.canvasScaleFactor();
        const Rect vp = world.viewport();
        // Y is not flipped: a point higher in units gets a larger y in the vertices.
        UiPainter painter(builder, Affine2D::Trs({vp.width / 2, vp.height / 2}, 0, {s, s}), font, {});
        line.Populate(painter);
        return list;
    }
    static Rect Bounds(const DrawList& list) {
        // The box starts inside out so that the first vertex sets all four edges. For an empty
        // list it stays that way, with a negative width and height, so the list must have drawn
        // something.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const DrawVertex& v : list.vertices) {
            x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

TEST_F(LineRendererTest, PositionsGrowShrinkAndRejectBadIndices) {
    EXPECT_EQ(line.positionCount(), 0);
    line.SetPositionCount(2);
    line.SetPosition(1, {5, 6});
    // Points that appear by growing the count start at zero; index 0 was never set.
    EXPECT_EQ(line.GetPosition(0), Vec3{});
    EXPECT_EQ(line.GetPosition(1), (Vec3{5, 6}));
    line.SetPositionCount(3);
    line.SetPosition(2, {7, 8});
    line.SetPositionCount(1);
    EXPECT_EQ(line.positionCount(), 1);
    // An index outside 0 to count - 1 is logged; the write is dropped, and a read gives a zero
    // vector.
    line.SetPosition(3, {1, 1});
    EXPECT_EQ(line.GetPosition(-1), Vec3{});
    EXPECT_TRUE(runner.log().Contains("LineRenderer: SetPosition index 3 out of range (count 1)"));
    EXPECT_TRUE(runner.log().Contains("LineRenderer: GetPosition index -1 out of range (count 1)"));
    // A negative count is taken as 0.
    line.SetPositionCount(-4);
    EXPECT_EQ(line.positionCount(), 0);
    line.SetPositions({{1, 2}, {3, 4}, {5, 6}});
    EXPECT_EQ(line.positionCount(), 3);
    EXPECT_EQ(line.GetPosition(2), (Vec3{5, 6}));
}

TEST_F(LineRendererTest, WorldStrokeCoversItsWidthWithRoundEndsAndRunsStartToEndColour) {
    line.SetPositions({{-100, 0}, {100, 0}});
    line.SetWidth(20, 20);
    line.SetStartColor({1, 0, 0, 1});
    line.SetEndColor({0, 0, 1, 1});
    const float s = world.canvasScaleFactor();
    const Rect vp = world.viewport();

    // Without caps the stroke ends flat on its first and last points, so it is 200 units long and
    // 20 high.
    line.numCapVertices = 0;
    Rect b = Bounds(Draw());
    EXPECT_NEAR(b.x, vp.width / 2 - 100 * s, 0.01);
    EXPECT_NEAR(b.width, 200 * s, 0.01);
    EXPECT_NEAR(b.height, 20 * s, 0.01);

    line.numCapVertices = 6;
    const DrawList capped = Draw();
    b = Bounds(capped);
    EXPECT_NEAR(b.width, 220 * s, 0.5);  // half a width of cap at each end, as a polygon
    // Red at the start end, blue at the far end.
    auto byX = [](const DrawVertex& p, const DrawVertex& q) { return p.x < q.x; };
    // The outermost vertices belong to the caps, so this also checks that a cap carries its end's
    // pure colour and not a blend.
    EXPECT_EQ(std::min_element(capped.vertices.begin(), capped.vertices.end(), byX)->color,
              (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(std::max_element(capped.vertices.begin(), capped.vertices.end(), byX)->color,
              (Rgba8{0, 0, 255, 255}));

    line.SetWidth(20, 0);  // tapering: the far end is a point
    line.numCapVertices = 0;
    const DrawList tapered = Draw();
    // Vertices 2 and 3 are the two sides of the far end, which meet when the width there is 0. The
    // check depends on the order in which the stroke adds its vertices.
    EXPECT_NEAR(tapered.vertices[2].y, tapered.vertices[3].y, 0.01);
}

TEST_F(LineRendererTest, LocalPointsFollowTheTransformButWidthStaysInWorldUnits) {
    line.transform().SetAnchoredPosition({100, 200});
    line.transform().SetLocalRotation(90);
    line.transform().SetLocalScale({2, 2, 1});
    line.SetUseWorldSpace(false);
    line.SetPositions({{0, 0}, {50, 0}});
    line.SetWidth(10, 10);
    line.numCapVertices = 0;
    const float s = world.canvasScaleFactor();
    const Rect vp = world.viewport();
    const Rect b = Bounds(Draw());
    // Local (50, 0) turned 90 degrees and doubled is 100 units up from the pivot.
    EXPECT_NEAR(b.x + b.width / 2, vp.width / 2 + 100 * s, 0.01);
    EXPECT_NEAR(b.y, vp.height / 2 + 200 * s, 0.01);
    EXPECT_NEAR(b.height, 100 * s, 0.01);
    // The stroke now stands upright, so the box's width is its thickness: still 10 units, where
    // the transform's scale would have made it 20.
    EXPECT_NEAR(b.width, 10 * s, 0.01);
}

// A stroke being drawn: against the frame before, only the pixels around its new tip differ,
// however long it is (its joins and caps keep their places in the list).
TEST_F(LineRendererTest, AGrowingStrokeDiffersFromTheFrameBeforeOnlyAroundItsTip) {
    std::vector<Vec3> points;
    // A zigzag in steps of 8 units, from x = -160 to 39 * 8 - 160 = 152, with a corner at each
    // inner point. The point added later, at x = 170, carries it on to the right.
    for (int k = 0; k < 40; ++k) points.push_back({float(k * 8 - 160), float(k % 2 ? 20 : -20)});
    line.SetWidth(12, 12);
    line.numCapVertices = 4;
    line.numCornerVertices = 2;
    line.SetPositions(points);
    const DrawList before = Draw();
    points.push_back({170, 20});
    line.SetPositions(points);
    const DrawList after = Draw();
    ASSERT_EQ(after.commands.size(), 1u);
    const ListChange change = CompareLists(before, after, {false});
    ASSERT_FALSE(change.whole);
    // With no regions the loop below would pass without checking anything.
    ASSERT_FALSE(change.regions.empty());
    const float s = world.canvasScaleFactor();
    // The old last point gains a join once another follows it, so pixels a little before it may
    // change too: 152 - 12 = 140 units from the centre.
    const float tipFrom = world.viewport().width / 2 + (152 - 12) * s;  // the old tip less a width
    for (const IntRect& r : change.regions) EXPECT_GE(float(r.x), tipFrom - 2);
}

// Points round a circle: straight segments cut inside it, the curve follows it.
TEST_F(LineRendererTest, ACurveThroughThePointsFollowsTheArcTheSegmentsCut) {
    std::vector<Vec3> arc;
    for (int k = 0; k <= 4; ++k)
        arc.push_back(
            {200 * std::cos(float(k) * float(M_PI) / 4), 200 * std::sin(float(k) * float(M_PI) / 4)});
    line.SetPositions(arc);
    // Half-way between two points, 45 degrees apart, a straight segment lies 200 * (1 - cos
    // 22.5°), about 15 units, inside the circle. Half the width is only 3, so it cannot reach the
    // point tested.
    line.SetWidth(6, 6);
    const float s = world.canvasScaleFactor();
    const Rect vp = world.viewport();
    // Between the first two points, on the circle.
    const Vec2 onArc{vp.width / 2 + 200 * std::cos(float(M_PI) / 8) * s,
                     vp.height / 2 + 200 * std::sin(float(M_PI) / 8) * s};
    auto covers = [&](const DrawList& list) {
        for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
            const DrawVertex& a = list.vertices[list.indices[i]];
            const DrawVertex& b = list.vertices[list.indices[i + 1]];
            const DrawVertex& c = list.vertices[list.indices[i + 2]];
            // The sign tells on which side of the edge from p to q the point lies. The same sign
            // for all three edges means inside, whichever way the triangle winds, and a point on
            // an edge counts as covered.
            auto side = [&](const DrawVertex& p, const DrawVertex& q) {
                return (q.x - p.x) * (onArc.y - p.y) - (q.y - p.y) * (onArc.x - p.x);
            };
            const float ab = side(a, b), bc = side(b, c), ca = side(c, a);
            if ((ab >= 0 && bc >= 0 && ca >= 0) || (ab <= 0 && bc <= 0 && ca <= 0)) return true;
        }
        return false;
    };
    EXPECT_FALSE(covers(Draw()));
    line.curve = true;
    EXPECT_TRUE(covers(Draw()));
    EXPECT_EQ(line.GetPosition(1), arc[1]) << "the points stay as given";
}

TEST_F(LineRendererTest, NothingOrOnePointAndDirectFieldWritesRedraw) {
    EXPECT_TRUE(Draw().vertices.empty());
    // A single point has no segment, so its caps are all there is to draw; with the caps off
    // nothing is left.
    line.SetPositions({{10, 10}});
    EXPECT_FALSE(Draw().vertices.empty());  // a dot at the pen's first touch
    line.numCapVertices = 0;
    EXPECT_TRUE(Draw().vertices.empty());

    runner.Frame();
    Draw();
    // The frame and the draw before this settle the earlier changes. With the flag then cleared,
    // the quiet frame shows that an untouched line does not mark the world as changed.
    world.ClearChanged();
    runner.Frame();
    EXPECT_FALSE(world.changed());
    // No setter runs here, so the line has to notice the new value by itself during the next
    // frame.
    line.endColor = {0, 1, 0, 1};  // written straight into the field
    runner.Frame();
    EXPECT_TRUE(world.changed());
}

}  // namespace
}  // namespace vindrel
