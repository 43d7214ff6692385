// Offscreen framebuffers of the GL RenderDevice; no platform service of its own.
#include "backends/gl/gl_framebuffer.h"

#include <fmt/format.h>

namespace vindrel::gl {

namespace {
#ifndef GL_DEPTH_STENCIL_OES
#define GL_DEPTH_STENCIL_OES 0x84F9
#endif
#ifndef GL_DEPTH24_STENCIL8_OES
#define GL_DEPTH24_STENCIL8_OES 0x88F0
#endif
}  // namespace

bool CreateFramebuffer(GLuint texture, int width, int height, Framebuffer& out, std::string& error) {
    // The caller's binding is put back below. It is read rather than assumed to be 0, because the
    // screen may itself be a framebuffer object.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    Framebuffer fb;
    glGenFramebuffers(1, &fb.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fb.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glGenRenderbuffers(1, &fb.stencil);
    glBindRenderbuffer(GL_RENDERBUFFER, fb.stencil);
    // A lone STENCIL_INDEX8 is core GLES 2; some drivers only complete with packed depth-stencil.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, fb.stencil);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        // The same renderbuffer gets new packed storage. GLES 2 has no combined attachment point,
        // so it is then attached as depth and as stencil separately.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, fb.stencil);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, fb.stencil);
        status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    // Tested after the bindings are restored, so a failure leaves the same framebuffer bound as
    // success. `out` is written on success alone, and the texture stays the caller's in both
    // cases.
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = fmt::format("framebuffer {}x{} incomplete (status 0x{:x})", width, height, status);
        DestroyFramebuffer(fb);
        return false;
    }
    out = fb;
    return true;
}

void DestroyFramebuffer(Framebuffer& fb) {
    if (fb.fbo) glDeleteFramebuffers(1, &fb.fbo);
    if (fb.stencil) glDeleteRenderbuffers(1, &fb.stencil);
    // Zeroed names make a second call do nothing, and let DestroyTexture pass the empty
    // Framebuffer of a plain texture.
    fb = Framebuffer{};
}

GLuint MakeTexture(int width, int height, GLint filter, const uint8_t* pixels, GLenum format) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // GLES 2 samples textures whose sides are not powers of two only with clamping and without
    // mipmap filters.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows are tightly packed: 5 RGB pixels are 15 bytes, where the default alignment of 4 would
    // step 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The texture stays bound on return; CopyToNewTexture relies on that to fill the one it has
    // just made.
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    return tex;
}

}  // namespace vindrel::gl
