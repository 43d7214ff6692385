#include "engine/render/polyline.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/text/text_draw.h"

namespace vindrel {

namespace {

Rgba8 Mix(Rgba8 a, Rgba8 b, float t) {
    auto m = [t](uint8_t x, uint8_t y) {
        return static_cast<uint8_t>(std::lround(static_cast<float>(x) + (static_cast<float>(y) - x) * t));
    };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

Vec2 Rotate(Vec2 v, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

class Emitter {
  public:
    Emitter(DrawListBuilder& builder, const DrawStyle& draw) : builder_(builder), draw_(draw) {}

    void Quad(Vec2 a0, Vec2 a1, Vec2 b1, Vec2 b0, Rgba8 ca, Rgba8 cb) {
        const DrawVertex v[4] = {
            {a0.x, a0.y, 0, 0, ca}, {a1.x, a1.y, 1, 0, ca}, {b1.x, b1.y, 1, 1, cb}, {b0.x, b0.y, 0, 1, cb}};
        builder_.AddQuad(draw_, v);
    }

    // Triangles around `center` from offset `from` turning by `angle` in `steps` slices.
    void Fan(Vec2 center, Vec2 from, float angle, int steps, Rgba8 color) {
        steps = std::max(steps, 1);
        auto span = builder_.Add(draw_, steps + 2, steps * 3);
        span.vertices[0] = {center.x, center.y, 0.5f, 0.5f, color};
        for (int i = 0; i <= steps; ++i) {
            const Vec2 p = center + Rotate(from, angle * static_cast<float>(i) / static_cast<float>(steps));
            span.vertices[i + 1] = {p.x, p.y, 0.5f, 0.5f, color};
        }
        for (int i = 0; i < steps; ++i) {
            span.indices[i * 3] = span.base;
            span.indices[i * 3 + 1] = static_cast<uint16_t>(span.base + 1 + i);
            span.indices[i * 3 + 2] = static_cast<uint16_t>(span.base + 2 + i);
        }
    }

  private:
    DrawListBuilder& builder_;
    const DrawStyle& draw_;
};

}  // namespace

void AppendPolyline(DrawListBuilder& builder, const Vec2* points, size_t count, const PolylineStyle& style,
                    const Affine2D& toTarget, const DrawStyle& draw) {
    if (!points || count == 0) return;
    const float unit = PixelsPerUnit(toTarget);
    std::vector<Vec2> pts;
    pts.reserve(count + 1);
    for (size_t i = 0; i < count; ++i) {
        const Vec2 p = toTarget.Apply(points[i]);
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        if (pts.empty() || Vec2::Distance(pts.back(), p) > 1e-4f) pts.push_back(p);
    }
    Emitter out(builder, draw);
    if (pts.size() == 1) {
        const float r = std::max(style.startWidth, 0.0f) * unit / 2;
        if (style.capVertices > 0 && r > 0)
            out.Fan(pts[0], {r, 0}, 2 * PI, std::max(style.capVertices * 2, 6), style.startColor);
        return;
    }
    const bool loop = style.loop && pts.size() > 2;
    if (loop) pts.push_back(pts.front());

    std::vector<float> along(pts.size(), 0.0f);
    for (size_t i = 1; i < pts.size(); ++i) along[i] = along[i - 1] + Vec2::Distance(pts[i - 1], pts[i]);
    const float total = along.back() > 0 ? along.back() : 1.0f;
    auto colorAt = [&](size_t i) { return Mix(style.startColor, style.endColor, along[i] / total); };
    auto halfAt = [&](size_t i) {
        return std::max(Lerp(style.startWidth, style.endWidth, along[i] / total), 0.0f) * unit / 2;
    };
    auto normal = [&](size_t i) {  // left normal of segment i -> i+1
        const Vec2 d = (pts[i + 1] - pts[i]) / Vec2::Distance(pts[i], pts[i + 1]);
        return Vec2{-d.y, d.x};
    };

    // Joins fill the wedge on the outer side of each bend.
    auto join = [&](size_t j) {
        const size_t prev = j == 0 ? pts.size() - 2 : j - 1;
        const Vec2 n0 = normal(prev), n1 = normal(j);
        const float cross = n0.x * n1.y - n0.y * n1.x;
        const float dot = n0.x * n1.x + n0.y * n1.y;
        const float angle = std::atan2(cross, dot);  // signed turn
        if (std::fabs(angle) < 1e-3f) return;
        const float h = halfAt(j);
        const Vec2 from = angle > 0 ? n0 * -h : n0 * h;  // left turn: outer side is the right
        out.Fan(pts[j], from, angle, style.cornerVertices + 1, colorAt(j));
    };
    const bool caps = !loop && style.capVertices > 0;
    if (caps) out.Fan(pts.front(), normal(0) * halfAt(0), PI, style.capVertices + 1, colorAt(0));
    // In order along the path, so a line that grows keeps its triangles where they were and
    // only its tip differs from the frame before.
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const Vec2 n = normal(i);
        const float ha = halfAt(i), hb = halfAt(i + 1);
        out.Quad(pts[i] + n * ha, pts[i] - n * ha, pts[i + 1] - n * hb, pts[i + 1] + n * hb, colorAt(i),
                 colorAt(i + 1));
        if (i + 2 < pts.size()) join(i + 1);
    }
    if (loop) join(0);
    if (caps) {
        const size_t last = pts.size() - 1;
        out.Fan(pts.back(), normal(last - 1) * -halfAt(last), PI, style.capVertices + 1, colorAt(last));
    }
}

std::vector<Vec2> CurveThrough(const std::vector<Vec2>& input, bool loop, float step, float cornerDegrees) {
    std::vector<Vec2> p;
    for (Vec2 q : input)
        if (p.empty() || Vec2::Distance(p.back(), q) > 1e-3f) p.push_back(q);
    if (loop && p.size() > 1 && Vec2::Distance(p.back(), p.front()) <= 1e-3f) p.pop_back();
    const size_t n = p.size();
    if (n < 3 || !(step > 0)) return p;

    auto at = [&](ptrdiff_t i) { return p[size_t((i % ptrdiff_t(n) + ptrdiff_t(n)) % ptrdiff_t(n))]; };
    // Centripetal knot spacing: the square root of each chord.
    auto knot = [&](ptrdiff_t i) { return std::sqrt(Vec2::Distance(at(i), at(i + 1))); };
    const float cosCorner = std::cos(cornerDegrees * float(M_PI) / 180);
    // The curve's velocity at point i per unit of knot: the Catmull-Rom tangent for unequal
    // knots; none at a corner, so the spans either side of it run straight into it. The ends
    // of an open line mirror their neighbour's tangent across the span between them, so an
    // arc bends evenly to its ends and a straight line stays straight; next to a corner the
    // end span is straight.
    std::vector<Vec2> velocity(n);
    for (size_t i = loop ? 0 : 1; i < (loop ? n : n - 1); ++i) {
        const ptrdiff_t k = ptrdiff_t(i);
        const Vec2 a = at(k - 1), b = at(k), c = at(k + 1);
        const Vec2 in = b - a, out = c - b;
        if ((in.x * out.x + in.y * out.y) / (in.Length() * out.Length()) < cosCorner) continue;
        const float d0 = knot(k - 1), d1 = knot(k);
        velocity[i] = in / d0 - (c - a) / (d0 + d1) + out / d1;
    }
    if (!loop) {
        auto mirrored = [](Vec2 v, Vec2 span) {
            const Vec2 d = span / span.Length();
            return d * (2 * (v.x * d.x + v.y * d.y)) - v;
        };
        velocity[0] = mirrored(velocity[1], p[1] - p[0]);
        velocity[n - 1] = mirrored(velocity[n - 2], p[n - 1] - p[n - 2]);
    }

    std::vector<Vec2> out{p[0]};
    const size_t spans = loop ? n : n - 1;
    for (size_t i = 0; i < spans; ++i) {
        const Vec2 a = p[i], b = p[(i + 1) % n];
        const float dt = knot(ptrdiff_t(i));
        const Vec2 ma = velocity[i] * dt, mb = velocity[(i + 1) % n] * dt;
        // The Bezier control polygon of the span: at least as long as the span itself.
        const float reach = (ma.Length() + (b - mb / 3 - a - ma / 3).Length() * 3 + mb.Length()) / 3;
        const int samples = std::clamp(int(std::ceil(reach / step)), 1, 256);
        for (int s = 1; s < samples; ++s) {
            const float t = float(s) / float(samples), t2 = t * t, t3 = t2 * t;
            out.push_back(a * (2 * t3 - 3 * t2 + 1) + ma * (t3 - 2 * t2 + t) + b * (3 * t2 - 2 * t3) +
                          mb * (t3 - t2));
        }
        if (!loop || i + 1 < spans) out.push_back(b);  // exactly the given point
    }
    return out;
}

}  // namespace vindrel
