// The floor under the game's first frame: a program that does nothing but get a GLES 2
// context on Mesa's surfaceless EGL (as the headless game does), draw one textured quad into
// a 540 x 960 framebuffer and wait until the frame is done. bench/first_frame.sh times it
// against `vindrel --headless --frames 1` as whole processes, one after the other.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Runs straight through from EGL set-up to one drawn quad, with a message on stderr and exit
// status 1 at the first check that fails. The context is made current without a surface, so a
// texture attached to a framebuffer object stands in for the screen. A second texture is then
// bound and drawn across it, and reading one pixel back holds the process until the drawing is
// finished. That pixel's alpha decides the exit status.
int Fail(const char* what) {
    std::fprintf(stderr, "bare_egl_frame: %s\n", what);
    return 1;
}

// The null length array makes GL read the source up to its terminating zero.
GLuint Shader(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

}  // namespace

int main() {
    // Client extensions are asked for without a display, since none exists yet. The answer can be
    // null, so that is tested before the search.
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!extensions || !std::strstr(extensions, "EGL_MESA_platform_surfaceless"))
        return Fail("no surfaceless EGL platform");
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor) ||
        !eglBindAPI(EGL_OPENGL_ES_API))
        return Fail("no EGL display");
    // A surface type of 0 accepts configs of any kind. Left out, it defaults to EGL_WINDOW_BIT and
    // would demand window support.
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE, 0, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count == 0) return Fail("no config");
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT || !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context))
        return Fail("no context");

    const int width = 540, height = 960;
    GLuint screen = 0, fbo = 0;
    glGenTextures(1, &screen);
    glBindTexture(GL_TEXTURE_2D, screen);
    // Null data reserves the storage without uploading anything.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, screen, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return Fail("no framebuffer");

    GLuint program = glCreateProgram();
    // Maps clip positions to texture coordinates: -1 gives 0 and 1 gives 1.
    glAttachShader(program,
                   Shader(GL_VERTEX_SHADER,
                          "attribute vec2 a_pos; varying vec2 v_uv;"
                          "void main() { v_uv = a_pos * 0.5 + 0.5; gl_Position = vec4(a_pos, 0.0, 1.0); }"));
    glAttachShader(program, Shader(GL_FRAGMENT_SHADER,
                                   "precision mediump float; varying vec2 v_uv; uniform sampler2D u_texture;"
                                   "void main() { gl_FragColor = texture2D(u_texture, v_uv); }"));
    // Takes effect only at the next link, so it has to come before glLinkProgram. The vertex array
    // below relies on index 0.
    glBindAttribLocation(program, 0, "a_pos");
    glLinkProgram(program);
    glUseProgram(program);

    const uint8_t texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    // Replaces the screen texture on unit 0, which the sampler reads by default, so the quad
    // doesn't sample its own target.
    glBindTexture(GL_TEXTURE_2D, texture);
    // The default minifying filter expects mipmaps. With only level 0 uploaded, the texture would
    // be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    // Strip order: corners 0, 1, 2 form one triangle and 1, 2, 3 the other. GL reads this array at
    // the draw call, so it must live until then.
    const float quad[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, quad);
    glEnableVertexAttribArray(0);
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    std::vector<uint8_t> pixel(4);
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());  // waits for the frame

    // A context that is still current is not destroyed until it is released.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, context);
    eglTerminate(display);
    return pixel[3] == 255 ? 0 : Fail("nothing drawn");
}
