// Polyline geometry for the line renderer: segments as quads, joins as round fans or bevels,
// optional round caps, width and colour running from start to end along the path length.
// Built on the CPU into a draw list (the renderer draws triangles only). Overlapping parts
// of joins blend twice when the colour is translucent, as in most engines' line renderers.
#pragma once
#include <cstddef>
#include <vector>

#include "engine/math.h"
#include "platform/draw_list.h"

namespace vindrel {

struct PolylineStyle {
    float startWidth = 1;  // local units
    float endWidth = 1;
    Rgba8 startColor;
    Rgba8 endColor;
    int cornerVertices = 0;  // extra vertices per join (0 = bevel)
    int capVertices = 0;     // vertices of each round end cap (0 = square cut)
    bool loop = false;       // join the last point back to the first
};

// Appends the polyline of `count` local points mapped by `toTarget`; fewer than two distinct
// points draw nothing (a single point with caps draws a dot).
void AppendPolyline(DrawListBuilder& builder, const Vec2* points, size_t count, const PolylineStyle& style,
                    const Affine2D& toTarget, const DrawStyle& draw);

// A curve through `points` as a hand would draw it, sampled about `step` apart: a centripetal
// Catmull-Rom spline (no cusps or self-loops within a span), passing through every point. A
// point where the line turns by more than `cornerDegrees` stays a corner between straight
// spans, so a zig-zag keeps its teeth. `loop` closes the curve smoothly (the first point is
// not repeated at the end). Repeated points are dropped; fewer than three come back as given.
std::vector<Vec2> CurveThrough(const std::vector<Vec2>& points, bool loop, float step = 6,
                               float cornerDegrees = 70);

}  // namespace vindrel
