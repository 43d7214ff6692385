// No platform service of its own: the GL context under HeadlessWindow and the GL tests.
//
// A GLES 2 context with no window and no X server: EGL's Mesa surfaceless platform
// (llvmpipe when GALLIUM_DRIVER=llvmpipe). Rendering goes into framebuffer objects.
#pragma once
#include <memory>
#include <string>

namespace vindrel::headless {

class EglContext {
  public:
    // Null with `error` set when no EGL display or GLES 2 context can be had.
    static std::unique_ptr<EglContext> Create(std::string& error);
    ~EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    bool MakeCurrent();
    // A GL or EGL entry point by name (null when missing), for FrameFences.
    static void* ProcAddress(const char* name);

  private:
    EglContext() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace vindrel::headless
