// Builds a DrawList: appends geometry under a style and merges it into the previous command
// whenever texture, blend, material and parameters match (that is the whole batching), and
// keeps the mask stack so a pop replays the geometry of its push.
#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/render_device.h"

namespace vindrel {

struct DrawStyle {
    TextureId texture;
    BlendMode blend = BlendMode::Alpha;
    std::string_view material;              // empty = "default"
    const MaterialParam* params = nullptr;  // values for this draw only
    size_t paramCount = 0;
};

// Pixels the command's triangles cover inside `clip` (viewport pixels): their areas clipped
// to it, overlaps counted each time, as the rasteriser shades them.
double CoveredPixels(const DrawList& list, const DrawCommand& cmd, IntRect clip);

// How a list differs from the one drawn before it into the same viewport.
struct ListChange {
    bool whole = false;  // in its commands, indices or materials: only a whole redraw shows it
    IntRect bounds;      // else the viewport pixels that may differ; empty: none
};
// Compares triangle by triangle: one whose vertices moved, or changed colour or uv, counts
// with its place in both lists, and every triangle of a command whose texture's pixels
// changed (`textureChanged[i]` for command i of `after`) with its place.
ListChange CompareLists(const DrawList& before, const DrawList& after,
                        const std::vector<bool>& textureChanged);

class DrawListBuilder {
  public:
    // Clears the list's geometry; viewport and clear settings are left as they are.
    explicit DrawListBuilder(DrawList& list);

    struct Span {
        DrawVertex* vertices;  // vertexCount to fill
        uint16_t* indices;     // indexCount to fill, each as base + local vertex number
        uint16_t base;
    };
    // Room for triangles under `style`; the pointers stay valid until the next call.
    Span Add(const DrawStyle& style, int vertexCount, int indexCount);
    // A quad from four corners in order around it (e.g. bottom-left, bottom-right, top-right, top-left).
    void AddQuad(const DrawStyle& style, const DrawVertex (&corners)[4]);
    // Children drawn until the matching PopMask show only inside this convex polygon (fan order).
    void PushMask(const DrawVertex* corners, int count);
    void PopMask();
    int MaskDepth() const { return static_cast<int>(masks_.size()); }
    // Pops masks left open; returns how many were (a caller bug worth logging).
    int Finish();

    DrawList& List() { return list_; }

  private:
    bool Matches(const DrawCommand& cmd, const DrawStyle& style) const;
    DrawList& list_;
    std::vector<size_t> masks_;  // command index of each open push
};

}  // namespace vindrel
