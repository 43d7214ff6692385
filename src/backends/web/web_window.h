// Platform service: Window for the web target, its RenderDevice the shared GL renderer on
// WebGL 1. The web's other services: web_pref_store.h (PrefStore), web_services.h (UrlOpener,
// Haptics, AudioControl, DeviceInfo, LogSink) and web_timer_executor.h (TaskExecutor); the web
// has no local notifications. A page is closed, never quit: Quit comes only from RequestQuit.
//
// The web window: a full-page canvas with a WebGL 1 context drawn by the shared GL renderer.
//
// Input comes through emscripten's HTML5 API: touches (a pen on a phone arrives as a touch)
// and the mouse (a pen on a desktop arrives as one). The first finger down is pointer 0 and
// draws; further fingers count up from 1; mouse moves with no button are hover moves
// (pointer -1). Touch handlers cancel the browser's default action, so the page neither
// scrolls nor zooms and no mouse events are synthesised from touches. Positions are drawable
// pixels (CSS pixels times the device pixel ratio), origin at the canvas's top-left.
//
// The page becoming hidden is a Pause (held pointers are cancelled first), shown again a
// Resume. The canvas's backing size follows its CSS size and the pixel ratio, checked at
// every poll (resizes, rotations and zoom changes), and reported as a Resize event; the
// page's safe-area insets are read again with each new size.
// Present does nothing: the browser shows what was drawn when the animation frame ends, and
// it runs animation frames at the display's pace, no faster than it shows them, so the
// browser bounds the frames in flight.
// A lost WebGL context is reported; the app decides what to do (see SetContextLostHandler).
#pragma once
#include <emscripten/html5.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backends/gl/gl_renderer.h"
#include "platform/pointer_ids.h"
#include "platform/window.h"

namespace vindrel::web {

struct WebWindowOptions {
    std::string canvas = "#canvas";      // CSS selector of the page's canvas
    bool preserveDrawingBuffer = false;  // keep the frame readable after it is shown (tests)
};

class WebWindow final : public Window {
  public:
    // Null with `error` set when the canvas is missing or has no WebGL.
    static std::unique_ptr<WebWindow> Create(const WebWindowOptions& options, LogSink* sink,
                                             std::string& error);
    ~WebWindow() override;
    WebWindow(const WebWindow&) = delete;
    WebWindow& operator=(const WebWindow&) = delete;

    void PollEvents(std::vector<PlatformEvent>& out) override;
    IntSize DrawableSize() const override { return drawable_; }
    RenderDevice& Device() override { return *renderer_; }
    void Present() override {}
    bool KeepsFrame() const override { return preserveDrawingBuffer_; }
    // The page's safe-area insets (a notch, rounded corners, the home indicator), in pixels.
    Insets SafeInsets() const override { return safeInsets_; }
    bool QuitRequested() const override { return quit_; }
    void RequestQuit() override { quit_ = true; }

    // Called inside the browser's event when the page is hidden (true) or shown (false), after
    // the events are queued: the page may get no animation frame while hidden, so the app
    // handles a hide at once.
    void SetVisibilityHandler(std::function<void(bool hidden)> handler) {
        onVisibility_ = std::move(handler);
    }
    void SetContextLostHandler(std::function<void()> handler) { onContextLost_ = std::move(handler); }
    bool Hidden() const { return hidden_; }

  private:
    WebWindow() = default;
    bool RefreshSize();
    void SetHidden(bool hidden);
    void Push(PlatformEventType type, int pointer, long clientX, long clientY);

    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* self);
    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* self);
    static EM_BOOL OnVisibility(int type, const EmscriptenVisibilityChangeEvent* event, void* self);
    static EM_BOOL OnContextLost(int type, const void* reserved, void* self);

    std::string canvas_;
    LogSink* sink_ = nullptr;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
    std::unique_ptr<gl::GlRenderer> renderer_;
    IntSize drawable_;
    Insets safeInsets_;
    double ratio_ = 1;           // drawable pixels per CSS pixel
    double left_ = 0, top_ = 0;  // the canvas's position in the viewport, CSS pixels
    std::vector<PlatformEvent> queue_;
    PointerIds pointers_;  // by touch identifier
    bool hidden_ = false;
    bool quit_ = false;
    bool preserveDrawingBuffer_ = false;
    std::function<void(bool)> onVisibility_;
    std::function<void()> onContextLost_;
};

}  // namespace vindrel::web
