#include "game/stage/block_painter.h"

#include <algorithm>
#include <cmath>

#include "engine/rect_transform.h"
#include "engine/ui/canvas.h"

namespace vindrel {

namespace {

// The steps of a segment: n = whole pixels of its length, q_i = end + d * i.
struct Steps {
    int n = 0;
    Vec3 end, d;
};

Steps StepsOf(Vec3 start, Vec3 end) {
    Vec3 v = start - end;
    float length = v.Length();
    Steps s;
    s.n = int(length);
    s.end = end;
    if (s.n > 0) s.d = v * (1.0f / length);
    return s;
}

Vec3 StepPoint(const Steps& s, int i) {
    return s.end + s.d * float(i);
}

// The block-write origin along one axis, as the reference computes it.
int Origin(float q, int block, int k) {
    return int(q - float(block) * 0.5f + float(k));
}

// Extent of a block write starting at `origin` inside [0, limit]; 0 when it writes nothing.
int Extent(int origin, int limit, int block) {
    if (origin < 0 || origin > limit) return 0;
    return std::min({origin, limit - origin, block});
}

void Grow(IntRect& r, int x0, int y0, int x1, int y1) {
    if (r.Empty()) {
        r = {x0, y0, x1 - x0, y1 - y0};
        return;
    }
    int rx1 = std::max(r.x + r.width, x1), ry1 = std::max(r.y + r.height, y1);
    r.x = std::min(r.x, x0);
    r.y = std::min(r.y, y0);
    r.width = rx1 - r.x;
    r.height = ry1 - r.y;
}

// The block-write origins along one axis at one step, o_k = Origin(q, block, k), form one
// run of consecutive integers (truncation toward zero repeats 0 once, never skips), unless
// float rounding of a + k crosses an integer. Returns false in that rare case.
bool OriginRun(float q, int block, int& first, int& last) {
    const float a = q - float(block) * 0.5f;
    const float fa = std::floor(a);
    if (std::fabs(a) + float(block) >= 4096.f) return false;  // an ulp of a + k stays under 1/2048
    if (a == fa) {                                            // every a + k is an exact integer
        first = int(a);
        last = int(a) + block - 1;
        return true;
    }
    float frac = a - fa;
    if (frac < 1e-3f || frac > 1 - 1e-3f) return false;
    auto origin = [&](int k) { return int(fa) + k + (a + float(k) < 0 ? 1 : 0); };
    first = origin(0);
    last = origin(block - 1);
    return true;
}

// Sorted, merged [begin, end) intervals of the block writes along one axis at one step.
void AxisSpans(float q, int block, int limit, std::vector<std::pair<int, int>>& out) {
    out.clear();
    int first, last;
    if (block > 0 && OriginRun(q, block, first, last)) {
        // Writes that cover anything start in [1, limit - 1]; their union is one span ending
        // where the last one ends (o + extent(o) grows with o).
        int lo = std::max(first, 1), hi = std::min(last, limit - 1);
        if (lo <= hi) out.emplace_back(lo, hi + Extent(hi, limit, block));
        return;
    }
    for (int k = 0; k < block; ++k) {
        int origin = Origin(q, block, k);
        int extent = Extent(origin, limit, block);
        if (extent <= 0) continue;
        out.emplace_back(origin, origin + extent);
    }
    // Origins grow with k, so the intervals come sorted by their start.
    size_t w = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        if (w > 0 && out[i].first <= out[w - 1].second)
            out[w - 1].second = std::max(out[w - 1].second, out[i].second);
        else
            out[w++] = out[i];
    }
    out.resize(w);
}

}  // namespace

IntRect UnionRect(IntRect a, IntRect b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    IntRect r{std::min(a.x, b.x), std::min(a.y, b.y), 0, 0};
    r.width = x1 - r.x;
    r.height = y1 - r.y;
    return r;
}

Vec3 PointerPixel(const Canvas* canvas, Vec2 screen) {
    Vec2 local;
    if (!canvas || !ScreenPointToLocalPointInRectangle(canvas->transform(), screen, local))
        return {local.x, local.y, 0};
    Rect r = canvas->transform().rect();
    int w = int(r.width), h = int(r.height);
    return {float(int(local.x) + w / 2), float(int(local.y) + h / 2), 0};
}

IntRect LineToReference(PixelCanvas& canvas, Vec3 start, Vec3 end, int blockWidth, int blockHeight,
                        Rgba8 color) {
    IntRect dirty;
    Steps s = StepsOf(start, end);
    for (int i = 0; i < s.n; ++i) {
        Vec3 q = StepPoint(s, i);
        for (int j = 0; j < blockHeight; ++j) {
            int y = Origin(q.y, blockHeight, j);
            if (y < 0 || y > canvas.height) continue;
            for (int k = 0; k < blockWidth; ++k) {
                int x = Origin(q.x, blockWidth, k);
                if (x < 0 || x > canvas.width) continue;
                int w = std::min({x, canvas.width - x, blockWidth});
                int h = std::min({y, canvas.height - y, blockHeight});
                for (int py = y; py < y + h; ++py)
                    for (int px = x; px < x + w; ++px) canvas.At(px, py) = color;
                if (w > 0 && h > 0) Grow(dirty, x, y, x + w, y + h);
            }
        }
    }
    return dirty;
}

IntRect BlockPainter::LineTo(PixelCanvas& canvas, Vec3 start, Vec3 end, int blockWidth, int blockHeight,
                             Rgba8 color) {
    IntRect dirty;
    Steps s = StepsOf(start, end);
    if (s.n <= 0 || canvas.width <= 0 || canvas.height <= 0) return dirty;
    // The writes of one step cover (union of column spans) x (union of row spans), since a
    // write's width depends only on its x and its height only on its y. Along a segment the
    // columns of a row grow as one span; anything else is kept aside.
    constexpr Span EMPTY{0, 0};
    if (rows_.size() < size_t(canvas.height)) rows_.resize(size_t(canvas.height), EMPTY);
    touched_.clear();
    extra_.clear();
    for (int i = 0; i < s.n; ++i) {
        Vec3 q = StepPoint(s, i);
        AxisSpans(q.x, blockWidth, canvas.width, columns_);
        if (columns_.empty()) continue;
        AxisSpans(q.y, blockHeight, canvas.height, rowSpans_);
        for (auto [y0, y1] : rowSpans_)
            for (int y = y0; y < y1; ++y) {
                Span& row = rows_[size_t(y)];
                for (Span c : columns_) {
                    if (row == EMPTY) {
                        row = c;
                        touched_.push_back(y);
                    } else if (c.first <= row.second && c.second >= row.first) {
                        row = {std::min(row.first, c.first), std::max(row.second, c.second)};
                    } else {
                        extra_.push_back({y, c});
                    }
                }
            }
    }
    auto paint = [&](int y, Span span) {
        std::fill(&canvas.At(span.first, y), &canvas.At(span.first, y) + (span.second - span.first), color);
        Grow(dirty, span.first, y, span.second, y + 1);
    };
    for (int y : touched_) {
        paint(y, rows_[size_t(y)]);
        rows_[size_t(y)] = EMPTY;
    }
    for (auto& [y, span] : extra_) paint(y, span);
    return dirty;
}

}  // namespace vindrel
