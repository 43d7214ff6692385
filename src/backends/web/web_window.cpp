// Window for the web target (WebGL canvas); see web_window.h for what it covers and what not.
#include "backends/web/web_window.h"

#include <emscripten.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "backends/gl/gl_log.h"

namespace vindrel::web {

namespace {

// clang-format off
// (JavaScript inside: clang-format would break its operators.)
// The canvas's CSS box in the viewport; false when the selector finds nothing.
EM_JS(int, web_canvas_box, (const char* selector, double* out), {
    var canvas = document.querySelector(UTF8ToString(selector));
    if (!canvas) return 0;
    var r = canvas.getBoundingClientRect();
    HEAPF64[(out >> 3) + 0] = r.left;
    HEAPF64[(out >> 3) + 1] = r.top;
    HEAPF64[(out >> 3) + 2] = r.width;
    HEAPF64[(out >> 3) + 3] = r.height;
    return 1;
});

// The safe-area insets (CSS pixels: top, right, bottom, left) of a notched or rounded screen,
// through a hidden probe whose padding is env(safe-area-inset-*).
EM_JS(void, web_safe_insets, (double* out), {
    var probe = document.getElementById("vindrel-safe-area");
    if (!probe) {
        // The insets can be read only through a computed style, so an element has to carry them.
        // It is made once and found again by its id on later calls.
        probe = document.createElement("div");
        probe.id = "vindrel-safe-area";
        probe.style.cssText = "position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;" +
            "padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)";
        document.body.appendChild(probe);
    }
    var style = getComputedStyle(probe);
    var sides = ["paddingTop", "paddingRight", "paddingBottom", "paddingLeft"];
    for (var i = 0; i < 4; i++) HEAPF64[(out >> 3) + i] = parseFloat(style[sides[i]]) || 0;
});

// A long press would open the context menu and a double tap could select the page's text.
EM_JS(void, web_block_page_gestures, (const char* selector), {
    var canvas = document.querySelector(UTF8ToString(selector));
    if (!canvas) return;
    var stop = function(e) { e.preventDefault(); };
    canvas.addEventListener("contextmenu", stop);
    canvas.addEventListener("selectstart", stop);
    canvas.addEventListener("dragstart", stop);
});
// clang-format on

}  // namespace

std::unique_ptr<WebWindow> WebWindow::Create(const WebWindowOptions& options, LogSink* sink,
                                             std::string& error) {
    // The constructor is private, so make_unique cannot reach it. Each early return below destroys
    // the half-built window, and the destructor therefore copes with a missing context or
    // renderer.
    std::unique_ptr<WebWindow> w(new WebWindow());
    w->canvas_ = options.canvas;
    w->sink_ = sink;
    double box[4] = {};
    // The box itself is not used here: the call only tells a wrong selector apart from a browser
    // without WebGL.
    if (!web_canvas_box(w->canvas_.c_str(), box)) {
        error = "the page has no canvas " + w->canvas_;
        return nullptr;
    }
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    // An opaque canvas: the page behind it never shows through pixels drawn with alpha < 1.
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_TRUE;  // masks
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_TRUE;
    attributes.preserveDrawingBuffer = options.preserveDrawingBuffer ? EM_TRUE : EM_FALSE;
    w->preserveDrawingBuffer_ = options.preserveDrawingBuffer;
    attributes.failIfMajorPerformanceCaveat = EM_FALSE;
    w->context_ = emscripten_webgl_create_context(w->canvas_.c_str(), &attributes);
    // Failures come back as zero or a negative code. The destructor uses the same test, so it
    // never destroys a context that was not made.
    if (w->context_ <= 0) {
        error = fmt::format("this browser gives no WebGL context (error {})", w->context_);
        return nullptr;
    }
    // GL calls go to the current context, so this must come before the renderer's Init.
    emscripten_webgl_make_context_current(w->context_);
    w->renderer_ = std::make_unique<gl::GlRenderer>(sink);
    if (!w->renderer_->Init()) {
        error = "the GL renderer could not start on WebGL";
        return nullptr;
    }
    // Runs before the handlers are set, so the first touch is already converted with the real
    // canvas position and pixel ratio. The result is dropped: the starting size brings no Resize
    // event and is read through DrawableSize.
    w->RefreshSize();

    const char* canvas = w->canvas_.c_str();
    // The browser's handlers keep this bare pointer. It stays valid when w is returned, because
    // moving the unique_ptr does not move the window.
    void* self = w.get();
    emscripten_set_touchstart_callback(canvas, self, EM_TRUE, &WebWindow::OnTouch);
    emscripten_set_touchmove_callback(canvas, self, EM_TRUE, &WebWindow::OnTouch);
    emscripten_set_touchend_callback(canvas, self, EM_TRUE, &WebWindow::OnTouch);
    emscripten_set_touchcancel_callback(canvas, self, EM_TRUE, &WebWindow::OnTouch);
    emscripten_set_mousedown_callback(canvas, self, EM_TRUE, &WebWindow::OnMouse);
    // Moves and releases are watched on the whole window, so a drag that leaves the canvas ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, &WebWindow::OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, &WebWindow::OnMouse);
    emscripten_set_visibilitychange_callback(self, EM_FALSE, &WebWindow::OnVisibility);
    emscripten_set_webglcontextlost_callback(canvas, self, EM_FALSE, &WebWindow::OnContextLost);
    web_block_page_gestures(canvas);
    EmscriptenVisibilityChangeEvent status;
    // The browser reports only changes of visibility, so a page that is hidden from the start has
    // to be asked. No handler can be set yet, so the Pause just waits in the queue for the first
    // poll.
    if (emscripten_get_visibility_status(&status) == EMSCRIPTEN_RESULT_SUCCESS && status.hidden) {
        // Opened in a background tab: the game starts paused.
        w->SetHidden(true);
    }
    return w;
}

WebWindow::~WebWindow() {
    const char* canvas = canvas_.c_str();
    // The handlers go first, since each one holds the address of this window and could otherwise
    // be called after it is gone. The targets and capture flags repeat those used in Create.
    emscripten_set_touchstart_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousedown_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    emscripten_set_webglcontextlost_callback(canvas, nullptr, EM_FALSE, nullptr);
    // The renderer has to be destroyed while its context is alive and current, so that its GL
    // deletions reach the right one. Left to the member destructors, it would go only after the
    // context was destroyed below.
    if (context_ > 0) emscripten_webgl_make_context_current(context_);
    renderer_.reset();
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

bool WebWindow::RefreshSize() {
    double box[4] = {};
    if (!web_canvas_box(canvas_.c_str(), box)) return false;
    // Position and ratio are stored before the size is compared, because the canvas can move
    // without changing size and pointer positions depend on both.
    left_ = box[0];
    top_ = box[1];
    ratio_ = std::max(emscripten_get_device_pixel_ratio(), 0.25);
    // A box 390.4 CSS pixels wide at ratio 3 gives 1171.2, rounded to 1171. A collapsed canvas
    // still counts as one pixel, so the drawable size is never zero.
    IntSize size{std::max(1, static_cast<int>(std::lround(box[2] * ratio_))),
                 std::max(1, static_cast<int>(std::lround(box[3] * ratio_)))};
    // Without this return each poll would set the backing size again and so clear the canvas.
    if (size == drawable_) return false;
    drawable_ = size;
    // Rotating changes the insets along with the size.
    double insets[4] = {};
    web_safe_insets(insets);
    // Insets scale like the canvas: 47 CSS pixels at ratio 3 are 141 drawable pixels. Negative
    // values become 0.
    auto px = [this](double css) { return std::max(0, static_cast<int>(std::lround(css * ratio_))); };
    safeInsets_ = {px(insets[0]), px(insets[1]), px(insets[2]), px(insets[3])};
    // Setting the backing size clears the canvas; the Resize event makes the app draw again.
    emscripten_set_canvas_element_size(canvas_.c_str(), size.width, size.height);
    renderer_->SetScreen(0, drawable_);
    return true;
}

void WebWindow::PollEvents(std::vector<PlatformEvent>& out) {
    // The Resize goes behind the input already queued, which was converted with the position and
    // ratio known when it arrived.
    if (RefreshSize()) {
        PlatformEvent r{PlatformEventType::Resize};
        r.width = drawable_.width;
        r.height = drawable_.height;
        queue_.push_back(r);
    }
    // Events are appended, so whatever the caller already has in out is kept.
    out.insert(out.end(), queue_.begin(), queue_.end());
    queue_.clear();
}

void WebWindow::Push(PlatformEventType type, int pointer, long clientX, long clientY) {
    PlatformEvent e{type, pointer};
    // With the canvas 10 CSS pixels from the left and a ratio of 2, a touch at 110 lands on
    // drawable pixel 200. Positions outside the canvas are not clamped: a drag past its left edge
    // gives a negative x.
    e.x = static_cast<float>((static_cast<double>(clientX) - left_) * ratio_);
    e.y = static_cast<float>((static_cast<double>(clientY) - top_) * ratio_);
    queue_.push_back(e);
}

void WebWindow::SetHidden(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    // A finger lifted while the page is hidden may bring no event, so a stroke left open here
    // could stay open after the Resume.
    if (hidden) pointers_.CancelAll(queue_);
    queue_.push_back({hidden ? PlatformEventType::Pause : PlatformEventType::Resume});
}

EM_BOOL WebWindow::OnTouch(int type, const EmscriptenTouchEvent* event, void* self) {
    auto* w = static_cast<WebWindow*>(self);
    const bool down = type == EMSCRIPTEN_EVENT_TOUCHSTART;
    const PlatformEventType kind = down                                 ? PlatformEventType::PointerDown
                                   : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? PlatformEventType::PointerMove
                                   : type == EMSCRIPTEN_EVENT_TOUCHEND  ? PlatformEventType::PointerUp
                                                                        : PlatformEventType::PointerCancel;
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& t = event->touches[i];
        // The list also holds fingers that are merely resting on the screen. With two down and one
        // moving, only the moving one makes an event.
        if (!t.isChanged) continue;
        const int id = w->pointers_.Finger(t.identifier, down);
        if (id < 0) continue;  // a finger that went down before the game looked
        w->Push(kind, id, t.clientX, t.clientY);
        // The identifier is released only after its last event is queued, and a cancelled touch
        // releases it just as a lifted one does.
        if (kind == PlatformEventType::PointerUp || kind == PlatformEventType::PointerCancel)
            w->pointers_.Lift(t.identifier);
    }
    return EM_TRUE;  // no scrolling, zooming or synthesised mouse events
}

EM_BOOL WebWindow::OnMouse(int type, const EmscriptenMouseEvent* event, void* self) {
    auto* w = static_cast<WebWindow*>(self);
    // Moves are handled before the button test, because the button field says nothing useful for
    // them. The pointer number tells a drag from a hover instead.
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        w->Push(PlatformEventType::PointerMove, w->pointers_.MouseMovePointer(), event->clientX,
                event->clientY);
        return EM_FALSE;
    }
    if (event->button != 0) return EM_FALSE;  // the left button (or a pen's tip) draws
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        w->pointers_.SetMouseDown(true);
        // The mouse draws as pointer 0, the same number as the first finger, so the app needs no
        // separate path for it.
        w->Push(PlatformEventType::PointerDown, 0, event->clientX, event->clientY);
        return EM_TRUE;  // no text selection while drawing
    }
    // Releases are heard from the whole window, so one counts only if its press began on the
    // canvas. A click elsewhere on the page makes no PointerUp.
    if (type == EMSCRIPTEN_EVENT_MOUSEUP && w->pointers_.MouseDown()) {
        w->pointers_.SetMouseDown(false);
        w->Push(PlatformEventType::PointerUp, 0, event->clientX, event->clientY);
    }
    return EM_FALSE;
}

EM_BOOL WebWindow::OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
    auto* w = static_cast<WebWindow*>(self);
    const bool hidden = event->hidden;
    // SetHidden makes the same test, but without this one the handler below would still be called
    // for a state already known, such as the one found in Create.
    if (hidden == w->hidden_) return EM_FALSE;
    w->SetHidden(hidden);
    if (w->onVisibility_) w->onVisibility_(hidden);
    return EM_FALSE;
}

EM_BOOL WebWindow::OnContextLost(int, const void*, void* self) {
    auto* w = static_cast<WebWindow*>(self);
    gl::Report(w->sink_, LogLevel::Error, "web window: the WebGL context was lost");
    if (w->onContextLost_) w->onContextLost_();
    // Cancelling the default action tells the browser that the page would accept a restored
    // context.
    return EM_TRUE;
}

}  // namespace vindrel::web
