/*
 * Keeps the look of an element and tests whether a point lies on it. The setters compare before
 * they store, so only a real change reaches Touch and asks for a redraw; the material reports its
 * own changes the same way. Hit tests bring the world point into local space and then try the
 * rectangle or the polygons.
 */
#include "engine/ui/graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"

namespace vindrel {

bool Material::SetFloat(const std::string& key, float value) {
    for (MaterialParam& p : values)
        if (p.name == key) {
            if (p.value == value) return false;
            p.value = value;
            return true;
        }
    values.push_back({key, value});
    return true;
}

float Material::GetFloat(const std::string& key, float fallback) const {
    for (const MaterialParam& p : values)
        if (p.name == key) return p.value;
    return fallback;
}

void Graphic::Touch() {
    gameObject().MarkChanged();
}

void Graphic::SetColor(Color c) {
    if (c == color_) return;
    color_ = c;
    Touch();
}

void Graphic::SetTint(Color c) {
    if (c == tint_) return;
    tint_ = c;
    Touch();
}

void Graphic::SetMaterialFloat(const std::string& key, float value) {
    if (material_.SetFloat(key, value)) Touch();
}

void Graphic::SetHitPolygons(std::vector<std::vector<Vec2>> polygons) {
    // The count before the erase tells an empty list, which restores the rectangle, from a list
    // whose polygons were all dropped, which must hit nothing.
    const size_t before = polygons.size();
    std::erase_if(polygons, [](const std::vector<Vec2>& p) { return p.size() < 3; });
    if (polygons.size() != before)
        LogWarning("SetHitPolygons: '" + gameObject().name() + "' got " +
                   std::to_string(before - polygons.size()) +
                   " polygon(s) of fewer than 3 points; they are ignored");
    if (before > 0 && polygons.empty())
        LogWarning("SetHitPolygons: '" + gameObject().name() +
                   "' has no usable polygon left, so nothing hits it");
    hitPolygons_ = std::move(polygons);
    // Asked for a shape but none usable: keep one empty polygon so nothing hits, rather than
    // silently falling back to the whole rectangle.
    if (before > 0 && hitPolygons_.empty()) hitPolygons_.push_back({});
}

bool Graphic::HitsWorldPoint(Vec2 world) const {
    const Affine2D m = transform().localToWorldMatrix();
    // A matrix with no area has no inverse to bring the point into local space.
    if (std::fabs(m.a * m.d - m.b * m.c) < 1e-12f) return false;  // scaled to nothing
    const Vec2 local = m.Inverse().Apply(world);
    if (hitPolygons_.empty()) return transform().rect().Contains(local);
    return std::any_of(hitPolygons_.begin(), hitPolygons_.end(),
                       [&](const std::vector<Vec2>& p) { return PolygonContains(p, local); });
}

bool PolygonContains(const std::vector<Vec2>& polygon, Vec2 p) {
    const size_t n = polygon.size();
    if (n < 3) return false;
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        // Each edge crossed to the right of p flips the result. In the square (0,0) to (4,4), the
        // point (1,2) crosses only the edge at x = 4, so it is inside. The y test also skips
        // horizontal edges, which would divide by zero.
        const Vec2 a = polygon[i], b = polygon[j];
        // Half-open in y so a vertex on the ray's line is counted once.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

Rgba8 ToRgba8(Color c) {
    // Clamped before the cast, as a value outside 0..255 would wrap; 0.5 gives 127.5, rounded to
    // 128.
    auto b = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

}  // namespace vindrel
