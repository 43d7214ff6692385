/*
 * Turns styled triangles, quads and convex masks into the vertices, indices and commands of one
 * DrawList, and measures finished lists: the pixels a command covers and the places where two
 * lists differ. A builder call finds or opens a command, appends its vertices at the end of the
 * list and writes its indices. In plain mode these go straight into the list; in reordering mode
 * they wait in scratch_, described by runs_, until Finish has LayOut gather them by command. In
 * that mode extents_ and popOf_ hold one entry per command, so whatever appends a command must
 * append to both.
 */
#include "platform/draw_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vindrel {

namespace {
// Indices count from a command's vertexOffset, so 0 to 65535 reaches exactly this many vertices,
// and a command whose span from that offset is longer could not address its last ones.
constexpr uint32_t MAX_VERTICES_PER_COMMAND = 65536;  // 16-bit indices

struct P {
    float x, y;
};

// Shoelace formula, with the cross products summed in double. For (0,0), (4,0), (0,3) the products
// are 0, 12 and 0, giving 6. The absolute value makes the result independent of winding.
double Area(const P* p, int n) {
    double twice = 0;
    for (int i = 0; i < n; ++i) {
        const P& a = p[i];
        const P& b = p[(i + 1) % n];
        twice += double(a.x) * b.y - double(b.x) * a.y;
    }
    return std::abs(twice) * 0.5;
}

// Keeps the part of polygon `in` (n points) on the side of an axis line where
// `inside(p)` holds; `cut(a, b)` is where segment ab crosses the line.
template <class Inside, class Cut>
int ClipPolygon(const P* in, int n, P* out, Inside inside, Cut cut) {
    // Walks the edges: a start point inside is kept, and an edge whose ends lie on different sides
    // adds its crossing point. A convex polygon therefore gains at most one corner per call. `out`
    // must not be `in`, since points are written while later ones are still being read.
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const P& a = in[i];
        const P& b = in[(i + 1) % n];
        const bool ia = inside(a), ib = inside(b);
        if (ia) out[m++] = a;
        if (ia != ib) out[m++] = cut(a, b);
    }
    return m;
}

// Area of a triangle inside the box [x0, x1] x [y0, y1].
double ClippedTriangleArea(P a, P b, P c, float x0, float y0, float x1, float y1) {
    const float minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    const float minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
    P poly[3] = {a, b, c};
    if (minX >= x0 && maxX <= x1 && minY >= y0 && maxY <= y1) return Area(poly, 3);
    // A triangle that only touches the box covers no area, so equality counts as outside here.
    if (maxX <= x0 || minX >= x1 || maxY <= y0 || minY >= y1) return 0;
    // Three corners plus at most one for each of the four cuts make seven, so nine slots are
    // enough.
    P buf1[9], buf2[9];
    // The division is by a nonzero width because ClipPolygon asks for a cut only when p and q lie
    // on different sides of the line; atY relies on the same.
    auto atX = [](float x) {
        return [x](P p, P q) { return P{x, p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x)}; };
    };
    auto atY = [](float y) {
        return [y](P p, P q) { return P{p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y), y}; };
    };
    // Each pass reads the buffer the one before wrote, so the result ends in buf2. Cutting (0,0),
    // (4,0), (0,4) at x1 = 2 leaves (0,0), (2,0), (2,2), (0,4): area 6 of the original 8.
    int n = ClipPolygon(
        poly, 3, buf1, [&](P p) { return p.x >= x0; }, atX(x0));
    n = ClipPolygon(
        buf1, n, buf2, [&](P p) { return p.x <= x1; }, atX(x1));
    n = ClipPolygon(
        buf2, n, buf1, [&](P p) { return p.y >= y0; }, atY(y0));
    n = ClipPolygon(
        buf1, n, buf2, [&](P p) { return p.y <= y1; }, atY(y1));
    return n >= 3 ? Area(buf2, n) : 0;
}

// The same kind of command with the same state (its geometry may differ).
bool SameState(const DrawList& a, const DrawCommand& x, const DrawList& b, const DrawCommand& y) {
    // The parameter counts must be known equal before the loop below, which indexes both lists by
    // x's count.
    if (x.op != y.op || x.texture != y.texture || x.blend != y.blend || x.paramCount != y.paramCount)
        return false;
    // An empty material means "default", so the two spellings must not count as a change.
    std::string_view mx = x.material.empty() ? std::string_view("default") : std::string_view(x.material);
    std::string_view my = y.material.empty() ? std::string_view("default") : std::string_view(y.material);
    if (mx != my) return false;
    for (uint32_t i = 0; i < x.paramCount; ++i)
        if (!(a.params[x.paramOffset + i] == b.params[y.paramOffset + i])) return false;
    return true;
}

// Starts inside out, so the first vertex added sets all four sides, and adding an empty box to
// another changes nothing.
struct Box {
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    void Add(const DrawVertex& v) {
        x0 = std::min(x0, v.x), y0 = std::min(y0, v.y);
        x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
    }
    void Add(const Box& b) {
        x0 = std::min(x0, b.x0), y0 = std::min(y0, b.y0);
        x1 = std::max(x1, b.x1), y1 = std::max(y1, b.y1);
    }
    bool Empty() const { return x0 > x1; }
    double Area() const { return Empty() ? 0 : double(x1 - x0) * double(y1 - y0); }
    // Within `gap` pixels of each other.
    bool Near(const Box& b, float gap) const {
        // The limit is inclusive: with a gap of 16, a box ending at x = 100 and one starting at x
        // = 116 are near.
        return x0 - gap <= b.x1 && b.x0 - gap <= x1 && y0 - gap <= b.y1 && b.y0 - gap <= y1;
    }
};

// The changed places, gathered into a few rectangles: a box joins the region it is near, or
// starts one while there are fewer than the most, or else joins the one it grows least.
class Regions {
  public:
    void Add(const Box& b) {
        if (b.Empty()) return;
        // The region joined last is tried before the others, which spares the scan when
        // neighbouring triangles arrive in a row. The size check covers the start, when last_ is 0
        // and there are no boxes.
        if (last_ < boxes_.size() && boxes_[last_].Near(b, GAP)) return boxes_[last_].Add(b);
        for (size_t i = 0; i < boxes_.size(); ++i)
            if (boxes_[i].Near(b, GAP)) {
                last_ = i;
                return boxes_[i].Add(b);
            }
        if (boxes_.size() < ListChange::MAX_REGIONS) {
            last_ = boxes_.size();
            boxes_.push_back(b);
            return;
        }
        // All regions are taken and none is near, so the box goes where it adds the least area. A
        // 10 x 10 region stretched to 10 x 40 grows by 300. On a tie the earlier region wins.
        size_t best = 0;
        double growth = INFINITY;
        for (size_t i = 0; i < boxes_.size(); ++i) {
            Box joined = boxes_[i];
            joined.Add(b);
            if (joined.Area() - boxes_[i].Area() < growth)
                growth = joined.Area() - boxes_[i].Area(), best = i;
        }
        last_ = best;
        boxes_[best].Add(b);
    }
    // Regions that grew into each other become one; then whole pixels around each, with a
    // pixel to spare.
    std::vector<IntRect> Rects() {
        // The scan starts over after each merge, because the grown region may now be near one it
        // had already passed. Each merge removes a box, so the loop ends.
        for (bool merged = true; merged;) {
            merged = false;
            for (size_t i = 0; i < boxes_.size() && !merged; ++i)
                for (size_t j = i + 1; j < boxes_.size() && !merged; ++j)
                    if (boxes_[i].Near(boxes_[j], GAP)) {
                        boxes_[i].Add(boxes_[j]);
                        boxes_.erase(boxes_.begin() + std::ptrdiff_t(j));
                        merged = true;
                    }
        }
        std::vector<IntRect> rects;
        for (const Box& b : boxes_) {
            // A box from 10.2 to 20.5 becomes 9 to 22, a width of 13. Nothing is clipped to the
            // viewport here: a box starting at 0 gives -1.
            const int x0 = int(std::floor(b.x0)) - 1, y0 = int(std::floor(b.y0)) - 1;
            const int x1 = int(std::ceil(b.x1)) + 1, y1 = int(std::ceil(b.y1)) + 1;
            rects.push_back({x0, y0, x1 - x0, y1 - y0});
        }
        return rects;
    }

  private:
    static constexpr float GAP = 16;  // closer than this, two places are redrawn as one
    std::vector<Box> boxes_;
    size_t last_ = 0;
};

// The k-th triangle of a command, or false when it points outside the list.
bool Triangle(const DrawList& list, const DrawCommand& cmd, uint32_t k, const DrawVertex* (&out)[3]) {
    // Widened to size_t so that large offsets do not wrap before the range check. On false, `out`
    // may be partly overwritten; on true it points into the list's vertices and holds until they
    // are reallocated.
    const size_t at = size_t(cmd.indexOffset) + size_t(k) * 3;
    if (at + 3 > list.indices.size()) return false;
    for (int i = 0; i < 3; ++i) {
        const size_t v = size_t(cmd.vertexOffset) + list.indices[at + i];
        if (v >= list.vertices.size()) return false;
        out[i] = &list.vertices[v];
    }
    return true;
}

Box BoxOf(const DrawVertex* const (&t)[3]) {
    Box b;
    for (const DrawVertex* v : t) b.Add(*v);
    return b;
}

}  // namespace

// Falls back to a whole redraw when commands cannot be paired by position: a different number of
// them, a textureChanged of the wrong length, or any pair with different state. Otherwise the
// pairs are compared triangle by triangle, and the boxes of what differs are collected in Regions.
ListChange CompareLists(const DrawList& before, const DrawList& after,
                        const std::vector<bool>& textureChanged) {
    ListChange change;
    if (before.commands.size() != after.commands.size() || textureChanged.size() != after.commands.size()) {
        change.whole = true;
        return change;
    }
    for (size_t c = 0; c < after.commands.size(); ++c)
        if (!SameState(before, before.commands[c], after, after.commands[c])) {
            change.whole = true;
            return change;
        }
    // The same geometry: only a texture whose pixels changed can show.
    const bool sameGeometry =
        before.indices == after.indices && before.vertices.size() == after.vertices.size() &&
        (before.vertices.empty() || std::memcmp(before.vertices.data(), after.vertices.data(),
                                                before.vertices.size() * sizeof(DrawVertex)) == 0);
    Regions regions;
    for (size_t c = 0; c < after.commands.size(); ++c) {
        const DrawCommand& was = before.commands[c];
        const DrawCommand& is = after.commands[c];
        if (is.op == DrawOp::PopMask) continue;  // the same triangles as its push
        // With equal geometry only commands with a changed texture go on. The vertex comparison is
        // bytewise, so 0.0 and -0.0 count as different, which costs a redraw but misses nothing.
        if (sameGeometry && !textureChanged[c]) continue;
        // Triangles pair up in order: from the front up to the first pair that differs, the
        // rest from the back, so what a command gained or lost lies between (a stroke growing
        // while a quad that joined its batch later stays after it). A pair that differs counts
        // in both places, a triangle without a partner in its own.
        const uint32_t wasCount = was.indexCount / 3, isCount = is.indexCount / 3;
        const uint32_t common = std::min(wasCount, isCount);
        const DrawVertex* a[3] = {};
        const DrawVertex* b[3] = {};
        bool broken = false;  // an index outside the list: only a whole redraw is safe
        // Loads both triangles into a and b before comparing, so after a false result the caller
        // can take their boxes, provided `broken` is not set. With a changed texture no pair is
        // ever the same, so each triangle of the command is counted.
        auto same = [&](uint32_t j, uint32_t i) {
            broken = !Triangle(before, was, j, a) || !Triangle(after, is, i, b);
            return !broken && !textureChanged[c] && std::memcmp(a[0], b[0], sizeof(DrawVertex)) == 0 &&
                   std::memcmp(a[1], b[1], sizeof(DrawVertex)) == 0 &&
                   std::memcmp(a[2], b[2], sizeof(DrawVertex)) == 0;
        };
        uint32_t first = 0;
        while (first < common && same(first, first)) ++first;
        // Pairs the rest from the back. With 5 triangles before, 7 after and `first` at 3, old 3
        // and 4 meet new 5 and 6; if those match, only new 3 and 4 are left for the last loop.
        for (uint32_t k = first; k < common && !broken; ++k)
            if (!same(wasCount - common + k, isCount - common + k) && !broken) {
                regions.Add(BoxOf(a));
                regions.Add(BoxOf(b));
            }
        // Triangles without a partner. `common` is the smaller count, so at least one of these two
        // loops does nothing.
        for (uint32_t k = first; k < first + wasCount - common && !broken; ++k) {
            broken = !Triangle(before, was, k, a);
            if (!broken) regions.Add(BoxOf(a));
        }
        for (uint32_t k = first; k < first + isCount - common && !broken; ++k) {
            broken = !Triangle(after, is, k, b);
            if (!broken) regions.Add(BoxOf(b));
        }
        // Discards the regions gathered so far: with an unreadable triangle they could not be
        // complete.
        if (broken) {
            change.whole = true;
            return change;
        }
    }
    change.regions = regions.Rects();
    return change;
}

double CoveredPixels(const DrawList& list, const DrawCommand& cmd, IntRect clip) {
    return CoveredPixels(list, cmd, clip, 0, cmd.indexCount);
}

double CoveredPixels(const DrawList& list, const DrawCommand& cmd, IntRect clip, uint32_t first,
                     uint32_t count) {
    // Checks the ranges before any index is read. A run reaching past its command, or a command
    // past the list, counts as 0 as a whole, not up to the end.
    if (clip.Empty() || first + count > cmd.indexCount ||
        static_cast<size_t>(cmd.indexOffset) + cmd.indexCount > list.indices.size())
        return 0;
    const auto x0 = static_cast<float>(clip.x), y0 = static_cast<float>(clip.y);
    const auto x1 = static_cast<float>(clip.x + clip.width), y1 = static_cast<float>(clip.y + clip.height);
    const size_t vertexCount = list.vertices.size();
    double covered = 0;
    // Triangles are counted from `first`, so it must be a multiple of 3 to match the command's
    // own. One or two indices left over are ignored: a count of 7 gives two triangles.
    for (uint32_t i = first; i + 2 < first + count; i += 3) {
        P p[3];
        bool valid = true;
        for (int k = 0; k < 3; ++k) {
            const size_t v = size_t(cmd.vertexOffset) + list.indices[cmd.indexOffset + i + k];
            if (v >= vertexCount) {
                // A vertex outside the list drops this triangle only; the others still count.
                valid = false;
                break;
            }
            p[k] = {list.vertices[v].x, list.vertices[v].y};
        }
        if (valid) covered += ClippedTriangleArea(p[0], p[1], p[2], x0, y0, x1, y1);
    }
    return covered;
}

// Clearing keeps the vectors' capacity, so a list reused for the next frame seldom reallocates.
// The builder holds a reference, so the list must outlive it.
DrawListBuilder::DrawListBuilder(DrawList& list, bool reorder) : list_(list), reorder_(reorder) {
    list_.vertices.clear();
    list_.indices.clear();
    list_.commands.clear();
    list_.params.clear();
}

void DrawListBuilder::Box::Add(float x, float y) {
    x0 = std::min(x0, x), y0 = std::min(y0, y);
    x1 = std::max(x1, x), y1 = std::max(y1, y);
}

void DrawListBuilder::Box::Add(const Box& b) {
    x0 = std::min(x0, b.x0), y0 = std::min(y0, b.y0);
    x1 = std::max(x1, b.x1), y1 = std::max(y1, b.y1);
}

// Touching counts: a pixel on the shared edge may belong to either.
bool DrawListBuilder::Box::Overlaps(const Box& b) const {
    return x0 <= b.x1 && b.x0 <= x1 && y0 <= b.y1 && b.y0 <= y1;
}

// The parts together always contain each box added. They may grow into each other or cover empty
// space; that can only keep a quad from joining an earlier command, never let it pass geometry it
// overlaps.
void DrawListBuilder::Extent::Add(const Box& b) {
    for (int i = 0; i < count; ++i)
        if (parts[i].Overlaps(b)) return parts[i].Add(b);
    if (count < MAX_PARTS) {
        parts[count++] = b;
        return;
    }
    auto area = [](const Box& x) { return double(x.x1 - x.x0) * double(x.y1 - x.y0); };
    int best = 0;
    double growth = INFINITY;
    for (int i = 0; i < count; ++i) {
        Box joined = parts[i];
        joined.Add(b);
        if (area(joined) - area(parts[i]) < growth) growth = area(joined) - area(parts[i]), best = i;
    }
    parts[best].Add(b);
}

bool DrawListBuilder::Extent::Overlaps(const Box& b) const {
    for (int i = 0; i < count; ++i)
        if (parts[i].Overlaps(b)) return true;
    return false;
}

bool DrawListBuilder::Matches(const DrawCommand& cmd, const DrawStyle& style) const {
    // Mask commands never match, so geometry is not appended to one even when it is the last
    // command.
    if (cmd.op != DrawOp::Draw || cmd.texture != style.texture || cmd.blend != style.blend) return false;
    std::string_view a = cmd.material.empty() ? std::string_view("default") : std::string_view(cmd.material);
    std::string_view b = style.material.empty() ? std::string_view("default") : style.material;
    if (a != b || cmd.paramCount != style.paramCount) return false;
    for (size_t i = 0; i < style.paramCount; ++i)
        if (!(list_.params[cmd.paramOffset + i] == style.params[i])) return false;
    return true;
}

namespace {
// Commands share the base vertex 0 while the list's vertices fit 16-bit indices, so the
// renderer points its vertex attributes once.
uint32_t BaseFor(uint32_t vertexStart, uint32_t vertexCount) {
    // From vertex 65530, six more end at 65536 and keep base 0; seven would not fit, so the
    // command gets base 65530 and its indices start again at 0.
    return vertexStart + vertexCount <= MAX_VERTICES_PER_COMMAND ? 0 : vertexStart;
}
}  // namespace

// Opens a command at the current end of the list and copies the style's parameters into it, so the
// caller's array is needed only during the call. The returned reference holds until the next
// command is appended.
DrawCommand& DrawListBuilder::NewCommand(const DrawStyle& style, uint32_t vertexStart, uint32_t vertexCount) {
    DrawCommand next;
    next.op = DrawOp::Draw;
    next.texture = style.texture;
    next.blend = style.blend;
    next.material = std::string(style.material);
    next.vertexOffset = BaseFor(vertexStart, vertexCount);
    // Final only without reordering; otherwise LayOut replaces it.
    next.indexOffset = static_cast<uint32_t>(list_.indices.size());
    next.paramOffset = static_cast<uint32_t>(list_.params.size());
    next.paramCount = static_cast<uint32_t>(style.paramCount);
    list_.params.insert(list_.params.end(), style.params, style.params + style.paramCount);
    list_.commands.push_back(std::move(next));
    if (reorder_) {
        extents_.emplace_back();
        popOf_.push_back(NO_PUSH);
    }
    return list_.commands.back();
}

// Reserves `count` indices for a command and returns where to write them, valid until the next
// reservation. Without reordering the command must be the last one, since its indices have to stay
// contiguous in the list.
uint16_t* DrawListBuilder::Indices(uint32_t command, int count) {
    list_.commands[command].indexCount += static_cast<uint32_t>(count);
    if (!reorder_) {
        const size_t at = list_.indices.size();
        list_.indices.resize(at + static_cast<size_t>(count));
        return list_.indices.data() + at;
    }
    const auto at = static_cast<uint32_t>(scratch_.size());
    // Back-to-back reservations for one command extend its run: two quads in a row make one run of
    // 12 instead of two of 6.
    if (!runs_.empty() && runs_.back().command == command && runs_.back().start + runs_.back().count == at)
        runs_.back().count += static_cast<uint32_t>(count);
    else
        runs_.push_back({command, at, static_cast<uint32_t>(count)});
    scratch_.resize(at + static_cast<size_t>(count));
    return scratch_.data() + at;
}

// Add hands out vertices before they have positions, so their box can be taken only at the start
// of the next call. openVertex_ is the first vertex not yet counted in an extent, and openCommand_
// the command that owns those from there on.
void DrawListBuilder::CloseOpen() {
    if (!reorder_) return;
    if (openVertex_ < list_.vertices.size()) {
        Box added;
        for (size_t v = openVertex_; v < list_.vertices.size(); ++v)
            added.Add(list_.vertices[v].x, list_.vertices[v].y);
        extents_[openCommand_].Add(added);
    }
    openVertex_ = static_cast<uint32_t>(list_.vertices.size());
}

DrawListBuilder::Span DrawListBuilder::Add(const DrawStyle& style, int vertexCount, int indexCount) {
    vertexCount = std::max(vertexCount, 0);
    indexCount = std::max(indexCount, 0);
    // Must come before the resize below, or the new, still unwritten vertices would be counted in
    // the previous command's extent.
    CloseOpen();
    const auto vertexStart = static_cast<uint32_t>(list_.vertices.size());
    // Only the last command is considered, even when reordering, because the positions needed for
    // an overlap test are not written yet. When reordering, it must also lie after the latest mask
    // operation.
    const DrawCommand* last = list_.commands.size() > scope_ || !reorder_
                                  ? (list_.commands.empty() ? nullptr : &list_.commands.back())
                                  : nullptr;
    // The span is measured from the command's base to the end of the new vertices. With base 0 and
    // 65534 vertices, four more make 65538, so a new command starts. A single call is never split,
    // so its own vertexCount must stay within the limit.
    if (!last || !Matches(*last, style) ||
        vertexStart + static_cast<uint32_t>(vertexCount) - last->vertexOffset > MAX_VERTICES_PER_COMMAND)
        NewCommand(style, vertexStart, static_cast<uint32_t>(vertexCount));
    const auto command = static_cast<uint32_t>(list_.commands.size() - 1);
    list_.vertices.resize(vertexStart + static_cast<size_t>(vertexCount));
    openCommand_ = command;  // its box takes these vertices once the caller has written them
    // What the caller adds to its local vertex numbers: the distance from the command's base to
    // the first new vertex.
    const uint16_t base = static_cast<uint16_t>(vertexStart - list_.commands[command].vertexOffset);
    uint16_t* indices = Indices(command, indexCount);
    return {list_.vertices.data() + vertexStart, indices, base};
}

void DrawListBuilder::AddQuad(const DrawStyle& style, const DrawVertex (&corners)[4]) {
    if (!reorder_) {
        Span s = Add(style, 4, 6);
        std::copy(corners, corners + 4, s.vertices);
        const uint16_t b = s.base;
        // Two triangles sharing the diagonal from the first corner to the third: with b = 8 they
        // are 8, 9, 10 and 8, 10, 11.
        const uint16_t idx[6] = {b, static_cast<uint16_t>(b + 1), static_cast<uint16_t>(b + 2),
                                 b, static_cast<uint16_t>(b + 2), static_cast<uint16_t>(b + 3)};
        std::copy(idx, idx + 6, s.indices);
        return;
    }
    // The overlap test below reads the extents, so vertices from an earlier Add must be in them
    // first.
    CloseOpen();
    Box quad;
    for (const DrawVertex& v : corners) quad.Add(v.x, v.y);
    const auto vertexStart = static_cast<uint32_t>(list_.vertices.size());
    // The latest command of this style it can join: none between overlaps it.
    size_t target = list_.commands.size();
    int looked = 0;
    // Walks back from the newest command, down to and including scope_. The match is tested before
    // the overlap because a quad may overlap the command it joins: it is still drawn after that
    // command's earlier triangles. A command it overlaps but cannot join ends the search.
    for (size_t i = list_.commands.size(); i-- > scope_ && looked++ < REORDER_LOOKBACK;) {
        const DrawCommand& c = list_.commands[i];
        if (Matches(c, style) && vertexStart + 4 - c.vertexOffset <= MAX_VERTICES_PER_COMMAND) {
            target = i;
            break;
        }
        if (extents_[i].Overlaps(quad)) break;
    }
    // The new command's index is the old command count, which `target` already holds.
    if (target == list_.commands.size()) NewCommand(style, vertexStart, 4);
    // Vertices go to the end whichever command is joined; only the indices are gathered later.
    // This is why the search measures the span from the candidate's base to the end of the list.
    list_.vertices.insert(list_.vertices.end(), corners, corners + 4);
    // The quad's box goes to `target` directly. Without this step, the next CloseOpen would add
    // the vertices to openCommand_ as well.
    openVertex_ = static_cast<uint32_t>(list_.vertices.size());
    extents_[target].Add(quad);
    const auto b = static_cast<uint16_t>(vertexStart - list_.commands[target].vertexOffset);
    const uint16_t idx[6] = {b, static_cast<uint16_t>(b + 1), static_cast<uint16_t>(b + 2),
                             b, static_cast<uint16_t>(b + 2), static_cast<uint16_t>(b + 3)};
    std::copy(idx, idx + 6, Indices(static_cast<uint32_t>(target), 6));
}

void DrawListBuilder::PushMask(const DrawVertex* corners, int count) {
    // Keeps the fan's indices within 16 bits. Fewer than three corners still push a mask, but one
    // without triangles, so the matching PopMask stays balanced.
    count = std::clamp(count, 0, 65535);
    CloseOpen();
    DrawCommand cmd;
    cmd.op = DrawOp::PushMask;
    const auto vertexStart = static_cast<uint32_t>(list_.vertices.size());
    cmd.vertexOffset = BaseFor(vertexStart, static_cast<uint32_t>(count));
    const auto first = static_cast<uint16_t>(vertexStart - cmd.vertexOffset);
    cmd.indexOffset = static_cast<uint32_t>(list_.indices.size());
    list_.vertices.insert(list_.vertices.end(), corners, corners + count);
    const auto command = static_cast<uint32_t>(list_.commands.size());
    masks_.push_back(command);
    list_.commands.push_back(std::move(cmd));
    if (reorder_) {
        Box mask;
        for (int i = 0; i < count; ++i) mask.Add(corners[i].x, corners[i].y);
        extents_.emplace_back();
        // An empty box would use up one of the extent's few parts.
        if (count > 0) extents_.back().Add(mask);
        popOf_.push_back(NO_PUSH);
        openVertex_ = static_cast<uint32_t>(list_.vertices.size());
        // Quads added from here on cannot join a command before the mask, where they would be
        // drawn outside its effect.
        scope_ = list_.commands.size();
    }
    // A fan around the first corner: four corners give 0, 1, 2 and 0, 2, 3. The command is already
    // in the list, as Indices updates its count there.
    for (int i = 1; i + 1 < count; ++i) {
        uint16_t* tri = Indices(command, 3);
        tri[0] = first;
        tri[1] = static_cast<uint16_t>(first + i);
        tri[2] = static_cast<uint16_t>(first + i + 1);
    }
}

void DrawListBuilder::PopMask() {
    // A pop without an open push is ignored.
    if (masks_.empty()) return;
    CloseOpen();
    const size_t push = masks_.back();
    // A copy, not a reference, because appending may move the commands. It takes over the push's
    // offsets and count, so the pop draws the same triangles without indices of its own.
    DrawCommand pop = list_.commands[push];
    masks_.pop_back();
    pop.op = DrawOp::PopMask;
    list_.commands.push_back(std::move(pop));
    if (reorder_) {
        extents_.push_back(extents_[push]);
        // When reordering, the copied index range is provisional, so LayOut needs to know which
        // push to take it from.
        popOf_.push_back(static_cast<uint32_t>(push));
        scope_ = list_.commands.size();
    }
}

// Gathers the scattered runs into one contiguous range per command, by counting. Runs of 6 indices
// for commands 0, 1 and 0 give offsets 0, 12 and 18: the first goes to 0, the second to 12 and the
// third to 6. Runs of one command keep their order, and so does its drawing order.
void DrawListBuilder::LayOut() {
    std::vector<uint32_t> offset(list_.commands.size() + 1, 0);
    for (const Run& r : runs_) offset[r.command + 1] += r.count;
    for (size_t c = 0; c < list_.commands.size(); ++c) offset[c + 1] += offset[c];
    list_.indices.resize(offset.back());
    // The next free position in each command's range; it moves on as runs are copied in.
    std::vector<uint32_t> filled(offset.begin(), offset.end() - 1);
    for (const Run& r : runs_) {
        std::copy_n(scratch_.begin() + r.start, r.count, list_.indices.begin() + filled[r.command]);
        filled[r.command] += r.count;
    }
    for (size_t c = 0; c < list_.commands.size(); ++c) {
        DrawCommand& cmd = list_.commands[c];
        if (popOf_[c] != NO_PUSH) {
            // A push stands before its pop, so its range is already final here. The pop has no
            // runs, and its own range would be empty.
            cmd.indexOffset = list_.commands[popOf_[c]].indexOffset;
            cmd.indexCount = list_.commands[popOf_[c]].indexCount;
        } else {
            cmd.indexOffset = offset[c];
            cmd.indexCount = offset[c + 1] - offset[c];
        }
    }
    // The indices now exist only in the list, and a second layout would start from no runs and
    // empty it. Finish is therefore called once, after the last geometry.
    runs_.clear();
    scratch_.clear();
}

int DrawListBuilder::Finish() {
    // Read before the loop, which empties the stack.
    int open = MaskDepth();
    while (!masks_.empty()) PopMask();
    if (reorder_) {
        // The forced pops come first so that they too receive their index ranges in LayOut.
        CloseOpen();
        LayOut();
    }
    return open;
}

}  // namespace vindrel
