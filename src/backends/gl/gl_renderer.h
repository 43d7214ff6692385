// Platform service: RenderDevice, shared by every window backend (SDL on the desktop, EGL when
// headless, WebGL on the web). Not a Window: the context, which framebuffer is the screen and
// presenting a frame belong to the window backends.
//
// The GLES 2 / WebGL 1 render device. Needs a current context for its whole life; the
// window backend tells it which framebuffer is the screen.
//
// Each Render streams the list's vertices and indices into one buffer pair and issues one
// glDrawElements per command (the list is already batched). Masks: a push increments the
// stencil where its triangles cover pixels already at the current depth, so nested masks
// intersect; draws test "stencil == depth"; a pop decrements the same pixels again.
// Stale or missing textures draw as a magenta/white checker and are logged once each.
#pragma once
#include <GLES2/gl2.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "backends/gl/gl_framebuffer.h"
#include "backends/gl/gl_shaders.h"
#include "platform/log_sink.h"
#include "platform/render_device.h"

namespace vindrel::gl {

struct RendererOptions {
    bool desktopGlsl = false;  // a desktop GL 2.1 context instead of GLES 2
};

class GlRenderer final : public RenderDevice {
  public:
    explicit GlRenderer(LogSink* sink = nullptr, RendererOptions options = {});
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Compiles the built-in materials and makes the shared textures; false if the context is unusable.
    bool Init();
    // The framebuffer that SCREEN_TARGET names (0 for a window's own) and its size in pixels.
    void SetScreen(GLuint framebuffer, IntSize size);

    TextureId CreateTexture(const TextureDesc& desc, const uint8_t* rgba) override;
    bool UpdateTexture(TextureId texture, IntRect rect, const uint8_t* rgba, int strideBytes) override;
    TextureId CreateRenderTarget(const TextureDesc& desc) override;
    void DestroyTexture(TextureId texture) override;
    IntSize TextureSize(TextureId texture) const override;
    uint32_t ContentVersion(TextureId texture) const override;
    bool CountsContentVersions() const override { return true; }
    bool RegisterMaterial(const MaterialDesc& material) override;
    bool HasMaterial(const std::string& name) const override;
    RenderStats Render(const DrawList& list, TextureId target = SCREEN_TARGET) override;
    RenderTotals Totals() const override { return totals_; }
    bool ReadPixels(TextureId target, IntRect rect, std::vector<uint8_t>& rgba) override;
    bool CopyToTexture(TextureId source, IntRect rect, TextureId destination, int dstX, int dstY) override;
    TextureId CopyToNewTexture(TextureId source, IntRect rect, TextureFilter filter) override;

    int LiveTextureCount() const;
    // Bytes of texel storage of the live textures and render targets (RGB 3, RGBA 4 per texel).
    size_t LiveTextureBytes() const;

  private:
    struct Slot {
        GLuint texture = 0;
        Framebuffer framebuffer;  // render targets only
        IntSize size;
        uint16_t generation = 1;
        bool live = false;
        bool opaque = false;     // GL_RGB
        bool alphaOnly = false;  // GL_ALPHA
        uint32_t version = 0;    // of its pixels
    };
    const Slot* Find(TextureId id) const;
    Slot* Find(TextureId id);
    TextureId Allocate(const TextureDesc& desc, const uint8_t* rgba);
    // A free slot's index, or false when every handle is taken (logged).
    bool TakeSlot(uint32_t& index);
    TextureId IdOf(uint32_t index) const;
    // Binds the target's framebuffer; false for a stale handle or a plain texture.
    bool BindTarget(TextureId target, IntSize& size);
    GLuint TextureFor(TextureId id, TextureId target);
    Program& ProgramFor(const std::string& material);
    void ApplyBlend(BlendMode mode);
    void Warn(const std::string& key, const std::string& line);
    void Count(const RenderStats& stats);
    // The list's commands inside one rectangle of the target.
    void DrawPass(const DrawList& list, TextureId target, IntRect viewport, IntRect scissor, bool partial,
                  RenderStats& stats);
    // A long command in a partial redraw is looked at in runs of this many indices.
    static constexpr uint32_t RUN_INDICES = 3 * 128;

    LogSink* sink_;
    RendererOptions options_;
    bool ready_ = false;
    GLuint screenFramebuffer_ = 0;
    IntSize screenSize_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::map<std::string, Program, std::less<>> programs_;
    GLuint whiteTexture_ = 0;
    GLuint checkerTexture_ = 0;
    GLuint vertexBuffer_ = 0, indexBuffer_ = 0;
    size_t vertexCapacity_ = 0, indexCapacity_ = 0;
    std::vector<uint8_t> scratch_;
    std::set<std::string> warned_;
    RenderTotals totals_;
};

}  // namespace vindrel::gl
