// Window for headless runs (offscreen EGL); see headless_window.h.
#include "backends/headless/headless_window.h"

#include <GLES2/gl2.h>

#include <cstring>

#include "backends/headless/png_writer.h"

namespace vindrel::headless {

// Keeps a GL renderer drawing into an offscreen texture that serves as the screen. Create makes
// the context first because the GL work after it needs one, and MakeScreen comes last because it
// hands its framebuffer to the renderer. MakeScreen also serves Resize, replacing the old screen.
// Events wait in a queue until PollEvents, while Present counts frames and passes them to the
// fences. Reading back gives the bottom row first, so ReadScreen flips the rows itself and
// SaveScreenshot leaves that to the PNG writer.
std::unique_ptr<HeadlessWindow> HeadlessWindow::Create(const WindowConfig& config, LogSink* sink,
                                                       std::string& error) {
    std::unique_ptr<HeadlessWindow> window(new HeadlessWindow());
    window->context_ = EglContext::Create(error);
    if (!window->context_) return nullptr;
    window->renderer_ = std::make_unique<gl::GlRenderer>(sink);
    if (!window->renderer_->Init()) {
        error = "the GL renderer could not start";
        return nullptr;
    }
    window->fences_ = std::make_unique<gl::FrameFences>(0, &EglContext::ProcAddress, sink);
    if (!window->MakeScreen(config.width, config.height, error)) return nullptr;
    return window;
}

HeadlessWindow::~HeadlessWindow() {
    // Deleting GL objects needs their context current. It is null when Create failed at its first
    // step, and nothing else exists then.
    if (context_) context_->MakeCurrent();
    DestroyScreen();
    fences_.reset();
    renderer_.reset();
}

bool HeadlessWindow::MakeScreen(int width, int height, std::string& error) {
    // Checked before the old screen is torn down, so a refused Resize leaves it usable. 8192
    // passes, 8193 does not.
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        error = "headless screen size out of range";
        return false;
    }
    context_->MakeCurrent();
    DestroyScreen();
    GLuint tex = gl::MakeTexture(width, height, GL_NEAREST, nullptr);
    screenTexture_ = tex;
    if (!gl::CreateFramebuffer(tex, width, height, screen_, error)) {
        DestroyScreen();
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, screen_.fbo);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    size_ = {width, height};
    renderer_->SetScreen(screen_.fbo, size_);
    return true;
}

void HeadlessWindow::Present() {
    ++presentedFrames_;
    fences_->FramePresented();
    if (!clearAfterPresent_ || !screen_.fbo) return;
    glBindFramebuffer(GL_FRAMEBUFFER, screen_.fbo);
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

void HeadlessWindow::DestroyScreen() {
    gl::DestroyFramebuffer(screen_);
    if (screenTexture_) glDeleteTextures(1, &screenTexture_);
    // Zeroed so that a second call, as from the destructor after a failed MakeScreen, does not
    // delete the same name again.
    screenTexture_ = 0;
}

// Appends to `out` without clearing it, and delivers each event once, in the order pushed.
void HeadlessWindow::PollEvents(std::vector<PlatformEvent>& out) {
    for (const PlatformEvent& e : queue_) {
        if (e.type == PlatformEventType::Quit) quit_ = true;
        out.push_back(e);
    }
    queue_.clear();
}

void HeadlessWindow::RequestQuit() {
    quit_ = true;
}

void HeadlessWindow::PushEvent(const PlatformEvent& event) {
    queue_.push_back(event);
}

bool HeadlessWindow::Resize(int width, int height) {
    std::string error;
    if (!MakeScreen(width, height, error)) return false;
    PlatformEvent e{PlatformEventType::Resize};
    e.width = width;
    e.height = height;
    queue_.push_back(e);
    return true;
}

bool HeadlessWindow::ReadScreen(std::vector<uint8_t>& rgbaTopDown) {
    std::vector<uint8_t> bottomUp;
    if (!renderer_->ReadPixels(SCREEN_TARGET, {0, 0, size_.width, size_.height}, bottomUp)) return false;
    // Four bytes per pixel: a 640x480 screen has rows of 2560 bytes, and output row 0 comes from
    // input row 479.
    const size_t row = static_cast<size_t>(size_.width) * 4;
    rgbaTopDown.resize(bottomUp.size());
    for (int y = 0; y < size_.height; ++y)
        std::memcpy(rgbaTopDown.data() + row * y, bottomUp.data() + row * (size_.height - 1 - y), row);
    return true;
}

bool HeadlessWindow::SaveScreenshot(const std::string& path, std::string& error) {
    std::vector<uint8_t> pixels;
    if (!renderer_->ReadPixels(SCREEN_TARGET, {0, 0, size_.width, size_.height}, pixels)) {
        error = "cannot read the screen back";
        return false;
    }
    return WritePngBottomUp(path, size_.width, size_.height, pixels.data(), error);
}

}  // namespace vindrel::headless
