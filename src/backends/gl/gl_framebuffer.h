// Part of the GL RenderDevice (gl_renderer.h); no platform service of its own.
//
// An offscreen colour + stencil framebuffer: an RGBA texture (GLES 2 has no RGBA8
// renderbuffer) and an 8-bit stencil buffer for masks. Render targets and the headless
// screen are made of these.
#pragma once
#include <GLES2/gl2.h>

#include <cstdint>
#include <string>

namespace vindrel::gl {

struct Framebuffer {
    GLuint fbo = 0;
    GLuint stencil = 0;  // renderbuffer
};

// Attaches `texture` (already allocated at width x height) and a new stencil buffer.
// Returns false with a reason when the combination is not complete on this driver.
bool CreateFramebuffer(GLuint texture, int width, int height, Framebuffer& out, std::string& error);
void DestroyFramebuffer(Framebuffer& fb);

// A clamped texture of width x height in `format` (GL_RGBA or GL_RGB); `pixels` (bottom row
// first, in that format) may be null.
GLuint MakeTexture(int width, int height, GLint filter, const uint8_t* pixels, GLenum format = GL_RGBA);

}  // namespace vindrel::gl
