// Builds a DrawList: appends geometry under a style and merges it into the previous command
// whenever texture, blend, material and parameters match, and keeps the mask stack so a pop
// replays the geometry of its push.
//
// Reordering builders batch further: a quad joins an earlier command of its style when no
// command between them overlaps it (nothing drawn in between is under or over it, so the
// picture is the same), as long as no mask begins or ends in between. Their list is complete
// only after Finish.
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
// to it, overlaps counted each time, as the rasteriser shades them. Or those of `count` of
// its indices from `first` (a run of its triangles).
double CoveredPixels(const DrawList& list, const DrawCommand& cmd, IntRect clip);
double CoveredPixels(const DrawList& list, const DrawCommand& cmd, IntRect clip, uint32_t first,
                     uint32_t count);

// How a list differs from the one drawn before it into the same viewport.
struct ListChange {
    bool whole = false;  // in its commands or their materials: only a whole redraw shows it
    // Else the rectangles (viewport pixels) where pixels may differ, at most MAX_REGIONS of
    // them, apart from each other; none: nothing differs.
    std::vector<IntRect> regions;
    static constexpr size_t MAX_REGIONS = 4;
};
// Compares command by command, triangle by triangle (the k-th of a command with the k-th of
// the same command before): one whose vertices moved, or changed colour or uv, counts with
// its place in both lists, one that is new or gone with its place, and every triangle of a
// command whose texture's pixels changed (`textureChanged[i]` for command i of `after`).
ListChange CompareLists(const DrawList& before, const DrawList& after,
                        const std::vector<bool>& textureChanged);

class DrawListBuilder {
  public:
    // Clears the list's geometry; viewport and clear settings are left as they are.
    explicit DrawListBuilder(DrawList& list, bool reorder = false);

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
    // Pops masks left open and, when reordering, lays the commands' indices out; returns how
    // many masks were left open (a caller bug worth logging).
    int Finish();

    DrawList& List() { return list_; }

    // How far back a quad looks for a command to join.
    static constexpr int REORDER_LOOKBACK = 32;

  private:
    struct Box {
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        void Add(float x, float y);
        void Add(const Box& b);
        bool Overlaps(const Box& b) const;
    };
    // Where a command's geometry lies: a few boxes, so a batch of labels in rows does not
    // claim the space between them (a sprite there may still join its own batch over them).
    struct Extent {
        static constexpr int MAX_PARTS = 4;
        Box parts[MAX_PARTS];
        int count = 0;
        // Joins a part it overlaps, else becomes a part, else joins the part it grows least.
        void Add(const Box& b);
        bool Overlaps(const Box& b) const;
    };
    // A command's indices while reordering: they are laid out in command order by Finish.
    struct Run {
        uint32_t command, start, count;
    };
    static constexpr uint32_t NO_PUSH = 0xFFFFFFFF;

    bool Matches(const DrawCommand& cmd, const DrawStyle& style) const;
    DrawCommand& NewCommand(const DrawStyle& style, uint32_t vertexStart, uint32_t vertexCount);
    uint16_t* Indices(uint32_t command, int count);
    // Adds the vertices appended since the last call to their command's extent.
    void CloseOpen();
    void LayOut();

    DrawList& list_;
    std::vector<size_t> masks_;  // command index of each open push
    bool reorder_;
    std::vector<uint16_t> scratch_;
    std::vector<Run> runs_;
    std::vector<Extent> extents_;  // of each command's geometry
    std::vector<uint32_t> popOf_;  // the push each pop replays
    size_t scope_ = 0;             // the first command a quad may join: none before a mask op
    uint32_t openVertex_ = 0, openCommand_ = 0;
};

}  // namespace vindrel
