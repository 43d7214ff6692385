// Platform service: Window for the desktop target; its RenderDevice is the shared GL renderer.
// Not here: the desktop's store (headless/sqlite_pref_store.h), URL opener (xdg_url_opener.h)
// and audio (sdl_audio_output.h); it has no haptics, device information
// or local notifications.
//
// The desktop window: SDL2 with a GLES 2 context (desktop GL 2.1 when the driver has no ES),
// portrait 540x960 by default, resizable and high-DPI aware. Mouse and touch arrive as
// pointer events in drawable pixels: the mouse and the first finger are pointer 0, further
// fingers 1, 2, ...; mouse moves with no button are hover moves (pointer -1). Focus loss and
// minimising pause the application, focus back and restoring resume it (once per change).
// Works under xvfb-run and with SDL_VIDEODRIVER=offscreen (no display at all). At most two
// presented frames are left unfinished: a swap does not wait when vsync is off or ignored
// (offscreen, some X servers), and the driver would queue frames without bound.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "backends/gl/gl_frame_fences.h"
#include "backends/gl/gl_renderer.h"
#include "platform/pointer_ids.h"
#include "platform/window.h"

struct SDL_Window;
union SDL_Event;

namespace vindrel::desktop {

class SdlWindow final : public Window {
  public:
    // Null with `error` set when SDL or GL cannot start.
    static std::unique_ptr<SdlWindow> Create(const WindowConfig& config, LogSink* sink, std::string& error);
    ~SdlWindow() override;

    void PollEvents(std::vector<PlatformEvent>& out) override;
    IntSize DrawableSize() const override { return drawable_; }
    RenderDevice& Device() override { return *renderer_; }
    void Present() override;
    bool QuitRequested() const override { return quit_; }
    void RequestQuit() override { quit_ = true; }

    // Turns one SDL event into platform events (public so tests can feed synthetic ones).
    void Translate(const SDL_Event& event, std::vector<PlatformEvent>& out);
    bool UsesDesktopGl() const { return desktopGl_; }
    const gl::FrameFences& fences() const { return *fences_; }

  private:
    SdlWindow() = default;
    void RefreshSize();
    void SetPaused(bool paused, std::vector<PlatformEvent>& out);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<gl::GlRenderer> renderer_;
    std::unique_ptr<gl::FrameFences> fences_;
    IntSize drawable_, points_;
    bool desktopGl_ = false;
    bool quit_ = false;
    bool paused_ = false;
    PointerIds pointers_;  // by SDL finger id
};

}  // namespace vindrel::desktop
