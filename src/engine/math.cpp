/*
 * Packs colours into bytes and builds, inverts and composes 2D affine matrices.
 */
#include "engine/math.h"

#include <algorithm>

namespace vindrel {

uint32_t Color::Packed() const {
    // Clamps, then rounds to nearest: 0.5 becomes 127.5 + 0.5, so 128.
    auto byte = [](float v) { return uint32_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return byte(r) | byte(g) << 8 | byte(b) << 16 | byte(a) << 24;
}

Affine2D Affine2D::Trs(Vec2 t, float degrees, Vec2 s) {
    float rad = degrees * PI / 180.f;
    float cs = std::cos(rad), sn = std::sin(rad);
    // Scale applies first, then rotation, then translation.
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

Affine2D Affine2D::Inverse() const {
    float det = a * d - b * c;
    // A zero determinant has no inverse; the all-zero result sends every point to the origin.
    if (det == 0) return {0, 0, 0, 0, 0, 0};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Affine2D operator*(const Affine2D& m, const Affine2D& n) {
    return {m.a * n.a + m.c * n.b, m.b * n.a + m.d * n.b,          m.a * n.c + m.c * n.d,
            m.b * n.c + m.d * n.d, m.a * n.tx + m.c * n.ty + m.tx, m.b * n.tx + m.d * n.ty + m.ty};
}

}  // namespace vindrel
