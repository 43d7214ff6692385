// Block painting of the eraser stages: a segment painted as square blocks into a CPU texture.
//
// LineTo paints exactly the pixels of the reference loops (LineToReference): a block at every
// whole-pixel step from `end` towards `start` (start itself excluded), each block made of
// blockWidth x blockHeight block writes; a block write at (x, y) covers min(x, width - x,
// blockWidth) by min(y, height - y, blockHeight) pixels, and writes starting outside
// [0, width] x [0, height] are skipped. The reference writes many pixels up to a hundred
// times; LineTo computes the covered spans of each row once and writes each pixel once.
// Pixels are RGBA8, row 0 at the bottom. PointerPixel is the pointer-to-pixel mapping that goes
// with it (the eraser's and the free painting surface's).
#pragma once
#include <utility>
#include <vector>

#include "engine/math.h"
#include "platform/render_device.h"

namespace vindrel {

class Canvas;

struct PixelCanvas {
    int width = 0, height = 0;
    std::vector<Rgba8> pixels;  // width * height, row 0 at the bottom
    void Fill(Rgba8 color) { pixels.assign(size_t(width) * size_t(height), color); }
    Rgba8& At(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

class BlockPainter {
  public:
    // Paints the segment; returns the rectangle of pixels written (empty when none).
    IntRect LineTo(PixelCanvas& canvas, Vec3 start, Vec3 end, int blockWidth, int blockHeight, Rgba8 color);

  private:
    using Span = std::pair<int, int>;  // [begin, end)
    // Scratch reused between calls: the covered span of each row, the rows touched, and the
    // rare spans that did not join their row's span (painted separately).
    std::vector<Span> rows_;
    std::vector<int> touched_;
    std::vector<std::pair<int, Span>> extra_;
    std::vector<Span> columns_, rowSpans_;
};

// The smallest rectangle holding both (an empty one adds nothing).
IntRect UnionRect(IntRect a, IntRect b);

// The pixel under the screen point in `canvas`'s rectangle, counted from its lower-left corner:
// (trunc(local.x) + trunc(w) / 2, trunc(local.y) + trunc(h) / 2, 0). The origin when the point
// cannot be converted or there is no canvas.
Vec3 PointerPixel(const Canvas* canvas, Vec2 screen);

// The reference loops, block write by block write (tests and benchmarks compare against it).
IntRect LineToReference(PixelCanvas& canvas, Vec3 start, Vec3 end, int blockWidth, int blockHeight,
                        Rgba8 color);

}  // namespace vindrel
