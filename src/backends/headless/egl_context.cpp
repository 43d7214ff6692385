// The EGL context under HeadlessWindow; no platform service of its own.
#include "backends/headless/egl_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <fmt/format.h>

#include <cstring>

namespace vindrel::headless {

namespace {

// eglGetDisplay(EGL_DEFAULT_DISPLAY) would try X11; the surfaceless platform needs none.
EGLDisplay OpenDisplay(std::string& error) {
    // Asking without a display yields the client extensions. The result is null where EGL cannot
    // answer that, hence the test before strstr.
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!extensions || !std::strstr(extensions, "EGL_MESA_platform_surfaceless")) {
        error = "EGL_MESA_platform_surfaceless is not available (is Mesa's libegl-mesa0 installed?)";
        return EGL_NO_DISPLAY;
    }
    // eglGetProcAddress may return a pointer even for an unsupported function, so the extension
    // check above has to come first.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        error = "eglGetPlatformDisplayEXT missing";
        return EGL_NO_DISPLAY;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) error = "no surfaceless EGL display";
    return display;
}

}  // namespace

// Goes from display to config to context and leaves the new context current on the calling thread.
// Any failure returns null with the reason in `error`.
std::unique_ptr<EglContext> EglContext::Create(std::string& error) {
    EGLDisplay display = OpenDisplay(error);
    if (display == EGL_NO_DISPLAY) return nullptr;
    EGLint major = 0, minor = 0;
    // eglInitialize on an initialised display is a no-op, so several contexts share it safely.
    if (!eglInitialize(display, &major, &minor)) {
        error = fmt::format("eglInitialize failed (0x{:x})", eglGetError());
        return nullptr;
    }
    // The bound API is per-thread state that eglCreateContext reads, so this must happen before
    // the context is made.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        error = "eglBindAPI(GLES) failed";
        return nullptr;
    }
    // No surface is ever made: without EGL_SURFACE_TYPE 0 the default (window) matches nothing here.
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE, 0, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig can succeed with no match, so the count is tested as well.
    if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count == 0) {
        error = "no EGL config for GLES 2";
        return nullptr;
    }
    // Without this attribute EGL would default to a version 1 context.
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT) {
        error = fmt::format("eglCreateContext failed (0x{:x})", eglGetError());
        return nullptr;
    }
    // Ownership passes to the object before MakeCurrent, so the failure path below destroys the
    // context through the destructor, after eglGetError has been read.
    std::unique_ptr<EglContext> result(new EglContext());
    result->display_ = display;
    result->context_ = context;
    if (!result->MakeCurrent()) {
        error = fmt::format("eglMakeCurrent without a surface failed (0x{:x})", eglGetError());
        return nullptr;
    }
    return result;
}

// Unbinds first, since EGL puts off destroying a context that is still current. The display is not
// terminated, because other contexts may share it.
EglContext::~EglContext() {
    if (!context_) return;
    if (eglGetCurrentContext() == context_)
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
}

void* EglContext::ProcAddress(const char* name) {
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

// With no surface there is no default framebuffer to draw into, so rendering needs a framebuffer
// object. The binding holds for the calling thread only.
bool EglContext::MakeCurrent() {
    return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE;
}

}  // namespace vindrel::headless
