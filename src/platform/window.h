// The window and GL surface a backend gives the engine: platform events, the drawable size,
// the render device that draws into it, and presenting a finished frame.
//
// The frame loop is the caller's: PollEvents, build and Render draw lists, read back if needed,
// then Present. Event positions are drawable pixels (high-DPI already applied), origin top-left.
#pragma once
#include <string>
#include <vector>

#include "platform/events.h"
#include "platform/render_device.h"

namespace vindrel {

struct WindowConfig {
    std::string title = "Vindrel";
    int width = 540;  // window size in screen points (headless: pixels)
    int height = 960;
    bool resizable = true;
    bool highDpi = true;
    bool vsync = true;
};

class Window {
  public:
    virtual ~Window() = default;
    // Appends the events that arrived since the last poll, in order.
    virtual void PollEvents(std::vector<PlatformEvent>& out) = 0;
    // Size of the screen target in pixels.
    virtual IntSize DrawableSize() const = 0;
    virtual RenderDevice& Device() = 0;
    // Shows the finished frame; the screen's contents are undefined afterwards, unless
    // KeepsFrame says they stay as they are (so the next frame may redraw only what changed).
    virtual void Present() = 0;
    virtual bool KeepsFrame() const { return false; }
    // The edges of the drawable that system bars or a display cutout cover (pixels).
    virtual Insets SafeInsets() const { return {}; }
    // True once a Quit event was delivered (window closed, SIGINT, RequestQuit).
    virtual bool QuitRequested() const = 0;
    virtual void RequestQuit() = 0;
};

}  // namespace vindrel
