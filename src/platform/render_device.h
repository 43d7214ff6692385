// The renderer contract: plain data the engine builds each frame plus a small device interface
// the GL backend implements (ImGui-style split: the engine never sees GL).
//
// Coordinates are GL-native everywhere, so screen captures, render targets and CPU textures
// agree without flips: pixel (0, 0) is the bottom-left of a target, y points up; texture row 0
// is the bottom row and uv (0, 0) its bottom-left texel (images are flipped when loaded).
// Draw list positions are pixels of the list's viewport, origin at its bottom-left corner.
//
// Limits: 16-bit indices per command (commands carry a base vertex, so a list may hold any
// number of vertices); stencil masks nest up to 255 deep; textures are RGBA8 (or RGB, or a single
// alpha channel: see TextureDesc), clamped, no mipmaps.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vindrel {

struct Rgba8 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    friend bool operator==(const Rgba8&, const Rgba8&) = default;
};

struct IntSize {
    int width = 0, height = 0;
    friend bool operator==(const IntSize&, const IntSize&) = default;
};

// Pixels covered at each edge of a rectangle.
struct Insets {
    int top = 0, right = 0, bottom = 0, left = 0;
    friend bool operator==(const Insets&, const Insets&) = default;
};

struct IntRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool Empty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const IntRect&, const IntRect&) = default;
};

// A texture handle: slot index plus generation, so a stale handle is detected, never reused.
// The null handle draws as plain white in a draw command and names the screen as a target.
struct TextureId {
    uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(const TextureId&, const TextureId&) = default;
};
inline constexpr TextureId SCREEN_TARGET{};

enum class TextureFilter : uint8_t { Linear, Nearest };

struct TextureDesc {
    int width = 0;
    int height = 0;
    TextureFilter filter = TextureFilter::Linear;
    // No alpha channel (it samples as 1; pixels are still handed over as RGBA8). A screen
    // without alpha (WebGL's opaque canvas) copies on the GPU only into such a texture.
    // Render targets always have alpha.
    bool opaque = false;
    // One byte a pixel, sampled as (0, 0, 0, a): a text atlas. Pixels are handed over as that
    // byte alone (rows of `width` bytes), in CreateTexture and UpdateTexture.
    bool alphaOnly = false;
};

enum class BlendMode : uint8_t {
    Alpha,          // straight alpha; destination alpha accumulates coverage
    Additive,       // glow, sparks
    Multiply,       // shadows laid over pictures
    Premultiplied,  // render-target contents drawn again
    Opaque,         // no blending
};

struct DrawVertex {
    float x = 0, y = 0;  // viewport pixels
    float u = 0, v = 0;
    Rgba8 color;  // tint, multiplied with the texel
    // Values of the vertex's own for its material (text: edge smoothing and dilation), so
    // draws that differ only in them still share a batch.
    float p0 = 0, p1 = 0;
};

// A named float uniform of an effect material ("_Flip").
struct MaterialParam {
    std::string name;
    float value = 0;
    friend bool operator==(const MaterialParam&, const MaterialParam&) = default;
};

enum class DrawOp : uint8_t {
    Draw,      // triangles textured and tinted
    PushMask,  // the triangles become a stencil mask: later draws show only inside (nested: intersection)
    PopMask,   // removes the innermost mask; refers to the same triangles as its push
};

struct DrawCommand {
    DrawOp op = DrawOp::Draw;
    TextureId texture;
    BlendMode blend = BlendMode::Alpha;
    std::string material;       // empty = "default"
    uint32_t vertexOffset = 0;  // base vertex; indices are relative to it
    uint32_t indexOffset = 0;
    uint32_t indexCount = 0;
    uint32_t paramOffset = 0;  // range in DrawList::params
    uint32_t paramCount = 0;
};

// What a list draws and where. Build it with the helpers of platform/draw_list.h.
struct DrawList {
    IntRect viewport;  // in target pixels; empty = the whole target
    // In target pixels; none = the whole target. Otherwise only these parts of the viewport
    // are cleared and drawn, and the rest of the target keeps its pixels (a partial redraw).
    std::vector<IntRect> redraw;
    bool clear = true;  // clear the whole target first (letterbox bars: barColor)
    Rgba8 clearColor{0, 0, 0, 255};
    Rgba8 barColor{0, 0, 0, 255};
    std::vector<DrawVertex> vertices;
    std::vector<uint16_t> indices;
    std::vector<DrawCommand> commands;
    std::vector<MaterialParam> params;
};

struct RenderStats {
    int drawCalls = 0;  // glDrawElements calls, masks included
    int maskOps = 0;
    int vertices = 0;
    int triangles = 0;
    int64_t pixels =
        0;  // written by the clears and covered by the draws (overdraw and pixels a mask rejects counted)
};

// What a device has drawn since it started: lists rendered to the screen, draw calls and
// pixels (RenderStats::pixels) of every list, screen or render target.
struct RenderTotals {
    int64_t framesDrawn = 0;
    int64_t drawCalls = 0;
    int64_t pixelsDrawn = 0;
};

// An effect material: a GLSL ES 1.00 fragment shader body sharing the default vertex stage.
// It sees `varying vec2 v_uv; varying vec4 v_color; varying vec2 v_params;` (the vertices' p0
// and p1), `uniform sampler2D u_texture;` and one `uniform float` per declared parameter (same
// name), set to its default or the command's value each draw.
struct MaterialDesc {
    std::string name;
    std::string fragmentSource;  // without #version / precision lines
    std::vector<MaterialParam> params;
};

class RenderDevice {
  public:
    virtual ~RenderDevice() = default;

    // Pixels: width*height RGBA8 (alpha-only: one byte each), row 0 at the bottom; null =
    // transparent. Null id on failure.
    virtual TextureId CreateTexture(const TextureDesc& desc, const uint8_t* rgba) = 0;
    // Uploads only `rect`; `rgba` points at the rect's bottom-left pixel, rows `strideBytes` apart.
    virtual bool UpdateTexture(TextureId texture, IntRect rect, const uint8_t* rgba, int strideBytes) = 0;
    // A texture that can also be rendered into (Render with it as target).
    virtual TextureId CreateRenderTarget(const TextureDesc& desc) = 0;
    virtual void DestroyTexture(TextureId texture) = 0;
    // Size of a live texture, or of the screen for SCREEN_TARGET; {0, 0} for a stale handle.
    virtual IntSize TextureSize(TextureId texture) const = 0;
    // Changes whenever the texture's pixels do (UpdateTexture, CopyToTexture, Render into it),
    // so a frame that draws it knows it must be drawn again. A device that keeps no count
    // says 0, and its frames are then always drawn in full.
    virtual uint32_t ContentVersion(TextureId /*texture*/) const { return 0; }
    virtual bool CountsContentVersions() const { return false; }

    // Registers or replaces a material; false (and logged) if its shader does not compile.
    virtual bool RegisterMaterial(const MaterialDesc& material) = 0;
    virtual bool HasMaterial(const std::string& name) const = 0;

    virtual RenderStats Render(const DrawList& list, TextureId target = SCREEN_TARGET) = 0;
    virtual RenderTotals Totals() const { return {}; }
    // Reads the finished frame of a target: RGBA8, bottom row first. The screen reads back
    // the last Render until the window presents.
    virtual bool ReadPixels(TextureId target, IntRect rect, std::vector<uint8_t>& rgba) = 0;
    // Copies a rectangle of a finished target (screen capture) into a texture at (dstX, dstY),
    // on the GPU; into a texture with alpha from a screen without, only through the CPU (logged).
    virtual bool CopyToTexture(TextureId source, IntRect rect, TextureId destination, int dstX, int dstY) = 0;
    // A new opaque texture of the rectangle of a finished target (a screen capture). Null when
    // the copy fails. The GL device makes it on the GPU alone, nothing read back or uploaded;
    // this default goes through an empty texture and CopyToTexture.
    virtual TextureId CopyToNewTexture(TextureId source, IntRect rect, TextureFilter filter) {
        TextureId copy = CreateTexture({rect.width, rect.height, filter, true}, nullptr);
        if (copy && !CopyToTexture(source, rect, copy, 0, 0)) {
            DestroyTexture(copy);
            return {};
        }
        return copy;
    }
};

// The letter-boxed (or pillar-boxed) rectangle of a canvas of the given aspect inside a target.
inline IntRect LetterboxViewport(IntSize target, float canvasWidth, float canvasHeight) {
    if (target.width <= 0 || target.height <= 0 || canvasWidth <= 0 || canvasHeight <= 0) return {};
    float scale = static_cast<float>(target.width) / canvasWidth;
    if (canvasHeight * scale > static_cast<float>(target.height))
        scale = static_cast<float>(target.height) / canvasHeight;
    int w = static_cast<int>(canvasWidth * scale + 0.5f);
    int h = static_cast<int>(canvasHeight * scale + 0.5f);
    return {(target.width - w) / 2, (target.height - h) / 2, w, h};
}

}  // namespace vindrel
