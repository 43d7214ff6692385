// RenderDevice on GLES 2 / WebGL 1, for every window backend; see gl_renderer.h.
#include "backends/gl/gl_renderer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "backends/gl/gl_log.h"
#include "platform/draw_list.h"

namespace vindrel::gl {

namespace {

constexpr int STRIDE = sizeof(DrawVertex);
// DrawPass hard-codes the offsets: position at 0, texture coordinates at 8, colour at 16 and
// parameters at 20, the last two floats ending at 28. A changed DrawVertex needs those offsets
// changed too.
static_assert(sizeof(DrawVertex) == 28, "vertex layout is read by the GL attribute pointers");

// The low 16 bits hold the slot index plus one. An id with zero there wraps round to 0xFFFFFFFF,
// which the range check in Find rejects.
uint32_t IndexOf(TextureId id) {
    return (id.value & 0xFFFF) - 1;
}
// The high 16 bits hold the slot's generation when the handle was given out, so Find can tell a
// stale handle from the slot's present owner.
uint16_t GenerationOf(TextureId id) {
    return static_cast<uint16_t>(id.value >> 16);
}

// RGBA rows to the RGB an opaque texture takes.
void DropAlpha(const uint8_t* rgba, size_t pixels, std::vector<uint8_t>& rgb) {
    rgb.resize(pixels * 3);
    for (size_t i = 0; i < pixels; ++i) std::memcpy(&rgb[i * 3], rgba + i * 4, 3);
}

// Clips `rect` to a width x height surface.
IntRect Clip(IntRect rect, IntSize size) {
    // Clipping {-10, 5, 30, 20} to 16x16 gives x from 0 to min(20, 16) and y from 5 to min(25,
    // 16), so {0, 5, 16, 11}. A rectangle wholly outside ends with a width or height of 0, not a
    // negative one.
    int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
    int x1 = std::min(rect.x + rect.width, size.width), y1 = std::min(rect.y + rect.height, size.height);
    return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

IntRect Intersect(IntRect a, IntRect b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

int64_t Pixels(IntRect r) {
    // Widened before multiplying: 50000 x 50000 is 2.5 billion, more than a 32-bit int holds.
    return r.Empty() ? 0 : int64_t(r.width) * r.height;
}

bool ValidParamName(const std::string& name) {
    // Parameter names become GLSL uniforms, and GLSL reserves the gl_ prefix and double
    // underscores: "glow" passes, while "gl_x" and "a__b" are refused.
    if (name.empty() || name.rfind("gl_", 0) == 0 || name.find("__") != std::string::npos) return false;
    if (!(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_')) return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

}  // namespace

GlRenderer::GlRenderer(LogSink* sink, RendererOptions options) : sink_(sink), options_(options) {}

GlRenderer::~GlRenderer() {
    // Before Init succeeds there may be no context to call GL on. After that, the context has to
    // be current here for the deletes to reach it.
    if (!ready_) return;
    for (Slot& s : slots_) {
        if (!s.live) continue;
        DestroyFramebuffer(s.framebuffer);
        glDeleteTextures(1, &s.texture);
    }
    for (auto& [name, program] : programs_) DestroyProgram(program);
    glDeleteTextures(1, &whiteTexture_);
    glDeleteTextures(1, &checkerTexture_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
}

bool GlRenderer::Init() {
    if (ready_) return true;
    if (!glGetString(GL_VERSION)) {
        Report(sink_, LogLevel::Error, "renderer: no current GL context");
        return false;
    }
    // The built-in list must contain "default": ProgramFor and the mask draws dereference that
    // entry without checking that it was found.
    for (const MaterialDesc& m : BuiltinMaterials()) {
        Program p = BuildProgram(m, options_.desktopGlsl, sink_);
        if (!p.id) return false;
        programs_[m.name] = p;
    }
    const uint8_t white[4] = {255, 255, 255, 255};
    // Draws without a texture sample this one white pixel, so they can use the same programs as
    // textured draws.
    whiteTexture_ = MakeTexture(1, 1, GL_NEAREST, white);
    uint8_t checker[8 * 8 * 4];
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            uint8_t* p = checker + (y * 8 + x) * 4;
            // Squares of 2x2 texels: (3, 2) gives 1 + 1 = 2, even, so magenta; (2, 0) gives 1 + 0
            // = 1, odd, so white.
            bool magenta = ((x / 2) + (y / 2)) % 2 == 0;
            p[0] = 255, p[1] = magenta ? 0 : 255, p[2] = 255, p[3] = 255;
        }
    checkerTexture_ = MakeTexture(8, 8, GL_NEAREST, checker);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    // Set last, since the public GL operations go by it to know that the programs, textures and
    // buffers exist.
    ready_ = true;
    return true;
}

void GlRenderer::SetScreen(GLuint framebuffer, IntSize size) {
    screenFramebuffer_ = framebuffer;
    screenSize_ = size;
}

void GlRenderer::Warn(const std::string& key, const std::string& line) {
    // insert reports whether the key is new, so a problem that comes back in every frame is logged
    // once per renderer. Keys that hold a texture id warn anew for another handle.
    if (warned_.insert(key).second) Report(sink_, LogLevel::Error, line);
}

const GlRenderer::Slot* GlRenderer::Find(TextureId id) const {
    if (!id) return nullptr;
    uint32_t index = IndexOf(id);
    if (index >= slots_.size()) return nullptr;
    const Slot& s = slots_[index];
    // A slot is reused after DestroyTexture with a higher generation, so an old handle to the same
    // index finds nothing instead of the new texture.
    return s.live && s.generation == GenerationOf(id) ? &s : nullptr;
}

GlRenderer::Slot* GlRenderer::Find(TextureId id) {
    return const_cast<Slot*>(static_cast<const GlRenderer*>(this)->Find(id));
}

TextureId GlRenderer::Allocate(const TextureDesc& desc, const uint8_t* rgba) {
    if (!ready_) return {};
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // Checked before a slot is taken, so a refused size leaves nothing to undo.
    if (desc.width <= 0 || desc.height <= 0 || desc.width > maxSize || desc.height > maxSize) {
        Report(sink_, LogLevel::Error,
               fmt::format("renderer: texture size {}x{} not supported (max {})", desc.width, desc.height,
                           maxSize));
        return {};
    }
    uint32_t index;
    if (!TakeSlot(index)) return {};
    const size_t pixels = static_cast<size_t>(desc.width) * desc.height;
    // `opaque` wins when both flags are set. The slot stores this resolved value, not the request,
    // because UpdateTexture chooses its source layout and GL format by it.
    const bool alphaOnly = desc.alphaOnly && !desc.opaque;
    const GLenum format = alphaOnly ? GL_ALPHA : desc.opaque ? GL_RGB : GL_RGBA;
    std::vector<uint8_t> data;
    if (!rgba) {
        // GLES leaves a texture without data undefined; the contract says transparent.
        data.assign(pixels * (alphaOnly ? 1 : desc.opaque ? 3 : 4), 0);
    } else if (desc.opaque) {
        DropAlpha(rgba, pixels, data);
    }
    Slot& s = slots_[index];
    s.texture =
        MakeTexture(desc.width, desc.height, desc.filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR,
                    data.empty() ? rgba : data.data(), format);
    s.size = {desc.width, desc.height};
    s.live = true;
    s.opaque = desc.opaque;
    s.alphaOnly = alphaOnly;
    return IdOf(index);
}

bool GlRenderer::TakeSlot(uint32_t& index) {
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
        return true;
    }
    // The index plus one must fit the low 16 bits of a handle. At this limit the largest index
    // given out is 0xFFFD, which is stored as 0xFFFE.
    if (slots_.size() >= 0xFFFE) {
        Report(sink_, LogLevel::Error, "renderer: out of texture handles");
        return false;
    }
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
    return true;
}

TextureId GlRenderer::IdOf(uint32_t index) const {
    // Index 4 at generation 3 gives 0x00030005; IndexOf and GenerationOf take it apart again.
    return TextureId{(static_cast<uint32_t>(slots_[index].generation) << 16) | (index + 1)};
}

TextureId GlRenderer::CreateTexture(const TextureDesc& desc, const uint8_t* rgba) {
    return Allocate(desc, rgba);
}

TextureId GlRenderer::CreateRenderTarget(const TextureDesc& desc) {
    TextureDesc withAlpha = desc;
    withAlpha.opaque = false;  // RGB (and alpha alone) is not renderable everywhere GLES 2 runs
    withAlpha.alphaOnly = false;
    TextureId id = Allocate(withAlpha, nullptr);
    // A missing slot or unsupported size has already been reported by Allocate.
    if (!id) return id;
    Slot* s = Find(id);
    std::string error;
    if (!CreateFramebuffer(s->texture, desc.width, desc.height, s->framebuffer, error)) {
        Report(sink_, LogLevel::Error, "renderer: render target: " + error);
        // Gives back the texture and the slot, and raises the generation, so the id made above is
        // dead as well.
        DestroyTexture(id);
        return {};
    }
    return id;
}

void GlRenderer::DestroyTexture(TextureId texture) {
    Slot* s = Find(texture);
    if (!s) return;
    DestroyFramebuffer(s->framebuffer);
    glDeleteTextures(1, &s->texture);
    // The flags are cleared because the slot will be reused: CopyToNewTexture does not set
    // alphaOnly itself and relies on finding it false.
    s->texture = 0;
    s->live = false;
    s->opaque = false;
    s->alphaOnly = false;
    // The generation goes from 0xFFFF to 1, skipping 0. Raising it is what makes the handles still
    // held by callers invalid.
    s->generation = static_cast<uint16_t>(s->generation == 0xFFFF ? 1 : s->generation + 1);
    freeSlots_.push_back(IndexOf(texture));
}

IntSize GlRenderer::TextureSize(TextureId texture) const {
    // The screen has no slot, so its size comes from SetScreen instead.
    if (texture == SCREEN_TARGET) return screenSize_;
    const Slot* s = Find(texture);
    return s ? s->size : IntSize{};
}

uint32_t GlRenderer::ContentVersion(TextureId texture) const {
    const Slot* s = Find(texture);
    // The version rises with UpdateTexture, with CopyToTexture into the texture and with Render
    // into it, so a caller can compare two values to see whether the content may have changed. A
    // missing texture gives 0.
    return s ? s->version : 0;
}

int GlRenderer::LiveTextureCount() const {
    return static_cast<int>(
        std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.live; }));
}

size_t GlRenderer::LiveTextureBytes() const {
    size_t bytes = 0;
    for (const Slot& s : slots_)
        if (s.live) bytes += static_cast<size_t>(s.size.width) * s.size.height * (s.opaque ? 3 : 4);
    return bytes;
}

bool GlRenderer::UpdateTexture(TextureId texture, IntRect rect, const uint8_t* rgba, int strideBytes) {
    Slot* s = Find(texture);
    if (!s || !rgba) {
        Report(sink_, LogLevel::Error, "renderer: UpdateTexture on a missing texture");
        return false;
    }
    IntRect clipped = Clip(rect, s->size);
    // An update wholly outside the texture succeeds without an upload and without raising the
    // version.
    if (clipped.Empty()) return true;
    // Source pixels have four bytes even for an opaque texture; their alpha is dropped just before
    // the upload.
    const int bytesPerPixel = s->alphaOnly ? 1 : 4;
    // The default stride follows the unclipped width, as that is how the caller laid out the rows.
    if (strideBytes <= 0) strideBytes = rect.width * bytesPerPixel;
    // Skips the source pixels that were clipped away. An RGBA rect at x = -4 with width 10 starts
    // at texture column 0, so reading begins 4 pixels, or 16 bytes, into the row.
    const uint8_t* first = rgba + static_cast<ptrdiff_t>(clipped.y - rect.y) * strideBytes +
                           static_cast<ptrdiff_t>(clipped.x - rect.x) * bytesPerPixel;
    const size_t rowBytes = static_cast<size_t>(clipped.width) * bytesPerPixel;
    const uint8_t* data = first;
    // GLES 2 has no UNPACK_ROW_LENGTH: pack the rows when the source has a wider stride.
    if (static_cast<size_t>(strideBytes) != rowBytes) {
        // A 10 pixel wide RGBA rect clipped to 6 has a stride of 40 but rows of 24 bytes, so each
        // row is copied next to the one before it.
        scratch_.resize(rowBytes * clipped.height);
        for (int row = 0; row < clipped.height; ++row)
            std::memcpy(scratch_.data() + rowBytes * row, first + static_cast<ptrdiff_t>(strideBytes) * row,
                        rowBytes);
        data = scratch_.data();
    }
    std::vector<uint8_t> rgb;
    if (s->opaque) {
        // Runs after the rows are packed, because DropAlpha reads its pixels without gaps between
        // rows.
        DropAlpha(data, static_cast<size_t>(clipped.width) * clipped.height, rgb);
        data = rgb.data();
    }
    ++s->version;
    glBindTexture(GL_TEXTURE_2D, s->texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, clipped.x, clipped.y, clipped.width, clipped.height,
                    s->alphaOnly ? GL_ALPHA
                    : s->opaque  ? GL_RGB
                                 : GL_RGBA,
                    GL_UNSIGNED_BYTE, data);
    return true;
}

bool GlRenderer::RegisterMaterial(const MaterialDesc& material) {
    if (!ready_) return false;
    for (const MaterialParam& p : material.params) {
        // Checked before anything is compiled, as the names are meant for use in shader source.
        if (!ValidParamName(p.name)) {
            Report(
                sink_, LogLevel::Error,
                fmt::format("renderer: material \"{}\": bad parameter name \"{}\"", material.name, p.name));
            return false;
        }
    }
    Program p = BuildProgram(material, options_.desktopGlsl, sink_);
    // The new program is built before the old one is touched, so a material that fails to build
    // leaves the one registered under its name in use.
    if (!p.id) return false;
    auto it = programs_.find(material.name);
    if (it != programs_.end()) {
        DestroyProgram(it->second);
        it->second = p;
    } else {
        programs_[material.name] = p;
    }
    return true;
}

bool GlRenderer::HasMaterial(const std::string& name) const {
    return programs_.count(name) != 0;
}

Program& GlRenderer::ProgramFor(const std::string& material) {
    // An empty name is the ordinary plain case and gives no warning; an unknown name draws the
    // same way but is reported once.
    if (material.empty()) return programs_.find("default")->second;
    auto it = programs_.find(material);
    if (it != programs_.end()) return it->second;
    Warn("material:" + material,
         fmt::format("renderer: unknown material \"{}\"; drawing it plain", material));
    return programs_.find("default")->second;
}

// Leaves the framebuffer bound for the caller and reports its size. Each user binds its own target
// first, so the earlier binding is not restored.
bool GlRenderer::BindTarget(TextureId target, IntSize& size) {
    if (target == SCREEN_TARGET) {
        glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer_);
        size = screenSize_;
        return size.width > 0 && size.height > 0;
    }
    Slot* s = Find(target);
    // A plain texture has no framebuffer and cannot be drawn into or read back through here.
    if (!s || !s->framebuffer.fbo) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, s->framebuffer.fbo);
    size = s->size;
    return true;
}

GLuint GlRenderer::TextureFor(TextureId id, TextureId target) {
    if (!id) return whiteTexture_;
    const Slot* s = Find(id);
    if (!s) {
        Warn(fmt::format("tex:{}", id.value),
             fmt::format("renderer: draw with a missing texture (id {}); showing a placeholder", id.value));
        return checkerTexture_;
    }
    // Sampling the texture that is being drawn into is undefined in GL, so the draw gets the
    // placeholder.
    if (id == target) {
        Warn(fmt::format("loop:{}", id.value),
             "renderer: a render target cannot sample itself; placeholder drawn");
        return checkerTexture_;
    }
    return s->texture;
}

void GlRenderer::ApplyBlend(BlendMode mode) {
    if (mode == BlendMode::Opaque) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    switch (mode) {
        case BlendMode::Additive:
            // Adds the source scaled by its alpha; the ZERO, ONE pair keeps the target's own alpha
            // as it was.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
        case BlendMode::Multiply:
            // The result is source times target colour, so white leaves the target unchanged and
            // black turns it black. The target's alpha is kept.
            glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);
            break;
        case BlendMode::Premultiplied:
            // The source colour already contains its alpha, so it is added unscaled.
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        default:
            // Colour is scaled by alpha, but alpha itself is added with factor ONE. Alpha 0.5 over
            // an empty target gives 0.5; scaling it as well would give 0.25 and make render
            // targets too transparent.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
    }
}

RenderStats GlRenderer::Render(const DrawList& list, TextureId target) {
    RenderStats stats;
    if (!ready_) return stats;
    IntSize size;
    if (!BindTarget(target, size)) {
        Warn(fmt::format("target:{}", target.value), "renderer: Render into a missing render target");
        return stats;
    }
    const IntRect whole{0, 0, size.width, size.height};
    // An empty viewport stands for the whole target.
    IntRect vp = list.viewport.Empty() ? whole : list.viewport;
    if (target == SCREEN_TARGET) {
        ++totals_.framesDrawn;
    } else if (Slot* s = Find(target)) {
        // Counted before drawing and even for a list without commands, since the clear alone can
        // change the content.
        ++s->version;
    }
    // Nothing is drawn outside the canvas, not even geometry that spills past its edges; a
    // partial redraw draws inside its rectangles alone, one after the other.
    const bool partial = !list.redraw.empty();
    std::vector<IntRect> parts;
    if (!partial) parts.push_back(vp);
    for (const IntRect& r : list.redraw)
        if (IntRect part = Intersect(r, vp); !part.Empty()) parts.push_back(part);

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // glClear obeys the scissor, colour mask and stencil mask, so these are reset first; otherwise
    // settings left from earlier drawing would limit the clears below.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);
    glClearStencil(0);
    if (!partial && list.clear) {
        // With a viewport smaller than the target, the whole target is first filled with the bar
        // colour and the viewport then cleared again on top. For 100x100 with a 100x80 viewport,
        // 10000 + 8000 pixels are counted.
        const bool bars = vp != whole;
        const Rgba8 c = bars ? list.barColor : list.clearColor;
        glClearColor(c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        stats.pixels += Pixels(whole);
        if (bars) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(vp.x, vp.y, vp.width, vp.height);
            const Rgba8 k = list.clearColor;
            glClearColor(k.r / 255.f, k.g / 255.f, k.b / 255.f, k.a / 255.f);
            glClear(GL_COLOR_BUFFER_BIT);
            stats.pixels += Pixels(vp);
        }
    } else if (!partial) {
        // The old colours stay, but the stencil must start at 0 because DrawPass begins at mask
        // depth 0.
        glClear(GL_STENCIL_BUFFER_BIT);
    } else {
        const Rgba8 c = list.clearColor;
        glClearColor(c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f);
        glEnable(GL_SCISSOR_TEST);
        // All rectangles are cleared before the first is drawn; the areas outside them keep the
        // previous content.
        for (const IntRect& part : parts) {
            glScissor(part.x, part.y, part.width, part.height);
            glClear(list.clear ? GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : GL_STENCIL_BUFFER_BIT);
            if (list.clear) stats.pixels += Pixels(part);
        }
    }
    glEnable(GL_SCISSOR_TEST);
    // The viewport stays the full canvas in a partial redraw too, so the geometry keeps its place
    // and scale and the scissor alone limits what is drawn.
    glViewport(vp.x, vp.y, vp.width, vp.height);
    if (list.commands.empty() || list.vertices.empty() || parts.empty()) {
        glScissor(vp.x, vp.y, vp.width, vp.height);
        Count(stats);
        return stats;
    }

    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const size_t vbytes = list.vertices.size() * sizeof(DrawVertex);
    if (vbytes > vertexCapacity_) {
        // Growing at least twofold keeps slowly growing lists from reallocating each frame: from
        // 1000 bytes, a need for 1200 gives 2000, and a need for 5000 gives 5000.
        vertexCapacity_ = std::max(vbytes, vertexCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), list.vertices.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    const size_t ibytes = list.indices.size() * sizeof(uint16_t);
    if (ibytes > indexCapacity_) {
        indexCapacity_ = std::max(ibytes, indexCapacity_ * 2);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCapacity_), nullptr,
                     GL_STREAM_DRAW);
    }
    if (ibytes)
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), list.indices.data());
    glEnableVertexAttribArray(ATTR_POS);
    glEnableVertexAttribArray(ATTR_UV);
    glEnableVertexAttribArray(ATTR_COLOR);
    glEnableVertexAttribArray(ATTR_PARAMS);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_STENCIL_TEST);
    // The passes share the vertices and indices uploaded above; each draws the list again under
    // its own scissor.
    for (const IntRect& part : parts) DrawPass(list, target, vp, part, partial, stats);
    stats.vertices = static_cast<int>(list.vertices.size());
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisableVertexAttribArray(ATTR_POS);
    glDisableVertexAttribArray(ATTR_UV);
    glDisableVertexAttribArray(ATTR_COLOR);
    glDisableVertexAttribArray(ATTR_PARAMS);
    Count(stats);
    return stats;
}

void GlRenderer::DrawPass(const DrawList& list, TextureId target, IntRect vp, IntRect scissor, bool partial,
                          RenderStats& stats) {
    // The scissor and the "no mask" stencil state are set here to match the starting values of the
    // trackers below. The trackers start afresh in each pass, so nothing is assumed about bindings
    // left by other GL calls.
    glScissor(scissor.x, scissor.y, scissor.width, scissor.height);
    glStencilFunc(GL_ALWAYS, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    // The rectangle draws are counted in, in the list's own coordinates.
    const IntRect counted{scissor.x - vp.x, scissor.y - vp.y, scissor.width, scissor.height};
    // Together with the offset of -1 this maps list coordinates to clip space: at a width of 540,
    // x = 270 gives 270 * 2 / 540 - 1 = 0, the middle, and x = 540 gives 1.
    const float scaleX = 2.0f / static_cast<float>(vp.width), scaleY = 2.0f / static_cast<float>(vp.height);
    int depth = 0;
    int64_t boundVertexOffset = -1;
    GLuint boundProgram = 0, boundTexture = 0;
    int appliedBlend = -1, stencilFor = 0;  // the blend mode and the mask depth draws were set up for
    int skippedMasks = 0;  // open masks that cover nothing drawn, with everything inside them
    for (const DrawCommand& cmd : list.commands) {
        if (cmd.indexCount == 0) continue;
        if (static_cast<size_t>(cmd.indexOffset) + cmd.indexCount > list.indices.size() ||
            cmd.vertexOffset >= list.vertices.size() ||
            static_cast<size_t>(cmd.paramOffset) + cmd.paramCount > list.params.size()) {
            Warn("range", "renderer: a draw command points outside its list; skipped");
            continue;
        }
        if (skippedMasks > 0) {
            // Counts the nesting inside the skipped mask: its own PopMask brings the count back to
            // 0, and drawing goes on with the next command.
            skippedMasks += cmd.op == DrawOp::PushMask ? 1 : cmd.op == DrawOp::PopMask ? -1 : 0;
            continue;
        }
        // What covers no pixel of the drawn rectangle is not sent (a partial redraw's far
        // elements, what lies off the canvas), nor what a mask covering none of it clips.
        // A long command in a partial redraw is sent in runs of its triangles that do.
        struct Run {
            // Both are in indices, counted from the command's own indexOffset.
            uint32_t first, count;
        };
        Run runs[8];
        int runCount = 0;
        double covered = 0;
        if (partial && cmd.op == DrawOp::Draw && cmd.indexCount > 2 * RUN_INDICES) {
            // The runs are drawn as separate triangle lists, so RUN_INDICES has to be a multiple
            // of 3 or a triangle would be split between two of them.
            for (uint32_t first = 0; first < cmd.indexCount; first += RUN_INDICES) {
                const uint32_t count = std::min(RUN_INDICES, cmd.indexCount - first);
                const double part = CoveredPixels(list, cmd, counted, first, count);
                if (part <= 0) continue;
                covered += part;
                // Neighbouring runs are joined to save draw calls: with pieces 0, 1 and 3 visible,
                // pieces 0 and 1 become one run and piece 3 a second.
                if (runCount > 0 && runs[runCount - 1].first + runs[runCount - 1].count == first) {
                    runs[runCount - 1].count += count;
                } else if (runCount < 8) {
                    runs[runCount++] = {first, count};
                } else {  // scattered: the rest in one run
                    covered +=
                        CoveredPixels(list, cmd, counted, first + count, cmd.indexCount - first - count);
                    // With all 8 runs used, the last is stretched to the end of the command. It
                    // also sends triangles that cover nothing, which the scissor discards; the
                    // count adds the covered pixels of the pieces not yet looked at.
                    runs[7].count = cmd.indexCount - runs[7].first;
                    break;
                }
            }
        } else {
            covered = CoveredPixels(list, cmd, counted);
            runs[runCount++] = {0, cmd.indexCount};
        }
        if (covered <= 0) {
            // A mask that covers nothing hides all it would clip, so the commands up to its
            // PopMask are left out and the stencil and depth stay as they are.
            if (cmd.op == DrawOp::PushMask) skippedMasks = 1;
            continue;
        }
        Program& program =
            cmd.op == DrawOp::Draw ? ProgramFor(cmd.material) : programs_.find("default")->second;
        if (program.id != boundProgram) {
            glUseProgram(program.id);
            boundProgram = program.id;
            // A program keeps its uniforms between frames, but the viewport may have changed
            // since, so these are sent whenever the pass switches programs.
            glUniform2f(program.scale, scaleX, scaleY);
            glUniform2f(program.offset, -1.0f, -1.0f);
            glUniform1i(program.texture, 0);
        }
        for (Program::Param& p : program.params) {
            // Starts from the default, so a value set by an earlier command does not carry over to
            // one that leaves the parameter out. When a name is listed twice, the last value wins.
            float value = p.defaultValue;
            for (uint32_t i = 0; i < cmd.paramCount; ++i)
                if (list.params[cmd.paramOffset + i].name == p.name)
                    value = list.params[cmd.paramOffset + i].value;
            if (p.set && p.value == value) continue;  // the program keeps what it was given
            glUniform1f(p.location, value);
            p.value = value;
            p.set = true;
        }
        if (boundVertexOffset != cmd.vertexOffset) {
            // GLES 2 has no base vertex for indexed draws, so the attribute pointers are moved
            // instead: vertexOffset 100 starts at byte 2800. This lets 16-bit indices reach
            // vertices beyond the first 65536.
            const auto base = static_cast<uintptr_t>(cmd.vertexOffset) * STRIDE;
            glVertexAttribPointer(ATTR_POS, 2, GL_FLOAT, GL_FALSE, STRIDE,
                                  reinterpret_cast<const void*>(base));
            glVertexAttribPointer(ATTR_UV, 2, GL_FLOAT, GL_FALSE, STRIDE,
                                  reinterpret_cast<const void*>(base + 8));
            glVertexAttribPointer(ATTR_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, STRIDE,
                                  reinterpret_cast<const void*>(base + 16));
            glVertexAttribPointer(ATTR_PARAMS, 2, GL_FLOAT, GL_FALSE, STRIDE,
                                  reinterpret_cast<const void*>(base + 20));
            boundVertexOffset = cmd.vertexOffset;
        }
        if (cmd.op == DrawOp::Draw) {
            // Only what changes is set: the driver checks its state again at every call.
            const GLuint texture = TextureFor(cmd.texture, target);
            if (texture != boundTexture) glBindTexture(GL_TEXTURE_2D, boundTexture = texture);
            if (int(cmd.blend) != appliedBlend) ApplyBlend(cmd.blend);
            appliedBlend = int(cmd.blend);
            if (stencilFor != depth) {
                // Inside masks, only pixels whose stencil equals the depth are drawn, which are
                // those that all the open masks cover. At depth 0 the stencil is ignored.
                glStencilFunc(depth ? GL_EQUAL : GL_ALWAYS, depth, 0xFF);
                glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
                stencilFor = depth;
            }
        } else {
            if (cmd.op == DrawOp::PushMask && depth >= 255) {
                Warn("depth", "renderer: masks nested deeper than 255; inner masks ignored");
                continue;
            }
            if (cmd.op == DrawOp::PopMask && depth == 0) continue;
            // Masks write to the stencil alone; the colour writes come back on after the draw.
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            // Only pixels at the current depth change. A push from depth 1 turns 1 into 2 where
            // the outer mask also covers, and overlapping triangles cannot count a pixel twice, as
            // it no longer equals 1. A pop turns 2 back into 1, so it must draw the same shape as
            // its push.
            glStencilFunc(GL_EQUAL, depth, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, cmd.op == DrawOp::PushMask ? GL_INCR : GL_DECR);
            glBindTexture(GL_TEXTURE_2D, boundTexture = whiteTexture_);
            // Matches no depth, so the next ordinary draw sets its stencil test again.
            stencilFor = -1;
            ++stats.maskOps;
        }
        for (int r = 0; r < runCount; ++r) {
            // Indices are 16 bits wide, so the byte offset is twice the index offset.
            const auto offset = static_cast<uintptr_t>(cmd.indexOffset + runs[r].first) * 2;
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(runs[r].count), GL_UNSIGNED_SHORT,
                           reinterpret_cast<const void*>(offset));
            ++stats.drawCalls;
            stats.triangles += static_cast<int>(runs[r].count / 3);
        }
        stats.pixels += static_cast<int64_t>(covered);
        if (cmd.op != DrawOp::Draw) {
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            // Changed after the draw, because the stencil test above needs the depth from before a
            // push or a pop.
            depth += cmd.op == DrawOp::PushMask ? 1 : -1;
        }
    }
}

void GlRenderer::Count(const RenderStats& stats) {
    totals_.drawCalls += stats.drawCalls;
    totals_.pixelsDrawn += stats.pixels;
}

bool GlRenderer::ReadPixels(TextureId target, IntRect rect, std::vector<uint8_t>& rgba) {
    IntSize size;
    if (!ready_ || !BindTarget(target, size)) {
        Report(sink_, LogLevel::Error, "renderer: ReadPixels from a missing target");
        return false;
    }
    IntRect r = Clip(rect, size);
    // Reading is strict where the copies clip: a rectangle that reaches outside the target is
    // refused, so the result has exactly the size asked for.
    if (r != rect) {
        Report(sink_, LogLevel::Error,
               fmt::format("renderer: ReadPixels rectangle {},{} {}x{} outside the {}x{} target", rect.x,
                           rect.y, rect.width, rect.height, size.width, size.height));
        return false;
    }
    rgba.resize(static_cast<size_t>(r.width) * r.height * 4);
    // Rows come back without padding, which the buffer size above and the CPU path of
    // CopyToTexture count on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(r.x, r.y, r.width, r.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return glGetError() == GL_NO_ERROR;
}

bool GlRenderer::CopyToTexture(TextureId source, IntRect rect, TextureId destination, int dstX, int dstY) {
    IntSize size;
    Slot* dst = Find(destination);
    if (!ready_ || !dst || !BindTarget(source, size)) {
        Report(sink_, LogLevel::Error, "renderer: CopyToTexture with a missing source or destination");
        return false;
    }
    if (source == destination) {
        Report(sink_, LogLevel::Error, "renderer: CopyToTexture onto its own source");
        return false;
    }
    if (dst->alphaOnly) {
        Report(sink_, LogLevel::Error, "renderer: CopyToTexture into an alpha-only texture");
        return false;
    }
    // Clip to both the source and the destination, moving the destination corner along.
    IntRect src = Clip(rect, size);
    // If the source loses columns on its left, the destination moves right by as many, so the
    // pixels that remain land where they would have without clipping.
    dstX += src.x - rect.x;
    dstY += src.y - rect.y;
    IntRect dstRect = Clip({dstX, dstY, src.width, src.height}, dst->size);
    // With rect {-5, 0, 20, 10} from a 100x100 source to x = 90 in a 100 wide texture, the source
    // becomes 0..15 and the destination x 95. Just 5 columns fit there, so both widths become 5.
    src.x += dstRect.x - dstX;
    src.y += dstRect.y - dstY;
    src.width = dstRect.width;
    src.height = dstRect.height;
    if (src.Empty()) return true;
    // Old errors are drained first, so the check after the copy sees that copy's own result.
    while (glGetError() != GL_NO_ERROR) {
    }
    ++dst->version;
    glBindTexture(GL_TEXTURE_2D, dst->texture);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, dstRect.x, dstRect.y, src.x, src.y, src.width, src.height);
    if (glGetError() == GL_NO_ERROR) return true;
    // A window framebuffer without alpha cannot be copied into an RGBA texture: go through the CPU.
    Warn("cpu-copy",
         "renderer: a screen copy went through the CPU (the screen has no alpha; copy into an "
         "opaque texture instead)");
    std::vector<uint8_t> pixels;
    if (!ReadPixels(source, src, pixels)) return false;
    // A screen without alpha has no meaningful alpha to read back, so the pixels are made fully
    // opaque before they go into the texture.
    if (source == SCREEN_TARGET)
        for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return UpdateTexture(destination, dstRect, pixels.data(), dstRect.width * 4);
}

TextureId GlRenderer::CopyToNewTexture(TextureId source, IntRect rect, TextureFilter filter) {
    IntSize size;
    if (!ready_ || !BindTarget(source, size)) {
        Report(sink_, LogLevel::Error, "renderer: CopyToNewTexture from a missing target");
        return {};
    }
    // There is no clipping here: the new texture has the size of `rect`, so all of it must lie
    // inside the target.
    if (rect.Empty() || Clip(rect, size) != rect) {
        Report(sink_, LogLevel::Error,
               fmt::format("renderer: CopyToNewTexture rectangle {},{} {}x{} not inside the {}x{} target",
                           rect.x, rect.y, rect.width, rect.height, size.width, size.height));
        return {};
    }
    uint32_t index;
    if (!TakeSlot(index)) return {};
    while (glGetError() != GL_NO_ERROR) {
    }
    // Made without storage, as the copy below allocates it at the right size; the slot is filled
    // in only once the copy has worked.
    GLuint texture =
        MakeTexture(0, 0, filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR, nullptr, GL_RGB);
    // RGB takes a copy from a screen with or without alpha.
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, rect.x, rect.y, rect.width, rect.height, 0);
    if (GLenum error = glGetError(); error != GL_NO_ERROR) {
        glDeleteTextures(1, &texture);
        // The slot goes back with its generation unchanged, which is enough because no handle to
        // it was given out.
        freeSlots_.push_back(index);
        Report(sink_, LogLevel::Error,
               fmt::format("renderer: the screen copy failed (GL error 0x{:x})", error));
        return {};
    }
    Slot& s = slots_[index];
    s.texture = texture;
    s.size = {rect.width, rect.height};
    s.live = true;
    // Marks the RGB format, so that a later UpdateTexture drops the alpha and uploads RGB to
    // match.
    s.opaque = true;
    return IdOf(index);
}

}  // namespace vindrel::gl
