// Platform service: Window for headless runs (tests, CI, tools), its RenderDevice the shared GL
// renderer. It has no user and no display: events come only from its caller and Present only
// counts frames. The headless target's other services: sqlite_pref_store.h (store) and
// headless_audio.h (audio); the app logs URLs instead of opening them; no haptics, device
// information or local notifications.
//
// The headless window: the shared GL renderer drawing into an offscreen framebuffer through
// EGL (no display needed), events queued by the caller (tests, replays), and PNG screenshots
// of the last frame. The screen keeps its contents after Present (unless told to clear it), so
// a screenshot taken after the frame loop shows the last frame drawn. Present returns once the
// frame is finished: nothing shows the frames, so nothing else would stop the loop from
// queueing them faster than software GL draws them.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "backends/gl/gl_frame_fences.h"
#include "backends/gl/gl_renderer.h"
#include "backends/headless/egl_context.h"
#include "platform/window.h"

namespace vindrel::headless {

class HeadlessWindow final : public Window {
  public:
    // Null with `error` set when no offscreen GL can be had.
    static std::unique_ptr<HeadlessWindow> Create(const WindowConfig& config, LogSink* sink,
                                                  std::string& error);
    ~HeadlessWindow() override;

    void PollEvents(std::vector<PlatformEvent>& out) override;
    IntSize DrawableSize() const override { return size_; }
    RenderDevice& Device() override { return *renderer_; }
    gl::GlRenderer& Renderer() { return *renderer_; }
    void Present() override;
    bool KeepsFrame() const override { return !clearAfterPresent_; }
    bool QuitRequested() const override { return quit_; }
    void RequestQuit() override;

    // Queues an event for the next PollEvents (a Quit also sets QuitRequested on delivery).
    void PushEvent(const PlatformEvent& event);
    // Changes the screen size at once and queues the Resize event a real window would send.
    bool Resize(int width, int height);
    // The screen as RGBA8, top row first (image order).
    bool ReadScreen(std::vector<uint8_t>& rgbaTopDown);
    bool SaveScreenshot(const std::string& path, std::string& error);
    int PresentedFrames() const { return presentedFrames_; }
    const gl::FrameFences& fences() const { return *fences_; }
    // Clears the screen to magenta after each Present, as a browser does with a WebGL canvas
    // that does not preserve its drawing buffer: what reads the frame must do so before.
    void SetClearAfterPresent(bool on) { clearAfterPresent_ = on; }

  private:
    HeadlessWindow() = default;
    bool MakeScreen(int width, int height, std::string& error);
    void DestroyScreen();

    std::unique_ptr<EglContext> context_;
    std::unique_ptr<gl::GlRenderer> renderer_;
    std::unique_ptr<gl::FrameFences> fences_;
    unsigned screenTexture_ = 0;
    gl::Framebuffer screen_;
    IntSize size_;
    std::vector<PlatformEvent> queue_;
    bool quit_ = false;
    int presentedFrames_ = 0;
    bool clearAfterPresent_ = false;
};

}  // namespace vindrel::headless
