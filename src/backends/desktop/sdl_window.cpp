// Window for the desktop target (SDL2); see sdl_window.h for what it covers and what not.
#include "backends/desktop/sdl_window.h"

#include <SDL.h>
#include <fmt/format.h>

#include "backends/gl/gl_log.h"

namespace vindrel::desktop {

namespace {

// Opens an SDL window with a GL context and renderer, and turns SDL's events into the game's
// platform events. Create builds everything in dependency order and the destructor takes it down
// in reverse. PollEvents drains SDL's queue through Translate, which reports positions in drawable
// pixels and relies on the two sizes that RefreshSize stores. Present swaps the buffers and then
// tells the fences, which are set up with this number of frames.
constexpr int FRAMES_AHEAD = 2;  // one on screen, one being drawn while the next is built

// The reset clears what an earlier attempt set, so each call starts from SDL's defaults. SDL reads
// these attributes when it creates the window and the context, so this must run before both.
void SetContextAttributes(bool desktopGl) {
    SDL_GL_ResetAttributes();
    if (desktopGl) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // masks
}

}  // namespace

// Returns null on failure with the reason in error. A failed first attempt can leave text in error
// even when the second succeeds, so judge success by the pointer.
std::unique_ptr<SdlWindow> SdlWindow::Create(const WindowConfig& config, LogSink* sink, std::string& error) {
    // Touch and mouse each arrive once: no synthesised mouse from touch or touch from mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, config.highDpi ? "0" : "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = fmt::format("SDL could not start its video: {}", SDL_GetError());
        return nullptr;
    }
    // From here on, every early return destroys w, and its destructor balances the
    // SDL_InitSubSystem call above. That is why the object is made only after the call has
    // succeeded.
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (config.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    // GLES 2 first (the same API as the phone); desktop GL 2.1 for drivers without ES.
    for (bool desktopGl : {false, true}) {
        SetContextAttributes(desktopGl);
        w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      config.width, config.height, flags);
        if (!w->window_) {
            error = fmt::format("SDL could not open a window: {}", SDL_GetError());
            continue;
        }
        w->context_ = SDL_GL_CreateContext(w->window_);
        if (w->context_) {
            w->desktopGl_ = desktopGl;
            break;
        }
        error = fmt::format("no GL context: {}", SDL_GetError());
        // The window was created with this attempt's GL attributes, so it goes too and the next
        // attempt opens a new one.
        SDL_DestroyWindow(w->window_);
        w->window_ = nullptr;
    }
    if (!w->context_) return nullptr;
    SDL_GL_SetSwapInterval(config.vsync ? 1 : 0);
    w->renderer_ = std::make_unique<gl::GlRenderer>(sink, gl::RendererOptions{w->desktopGl_});
    if (!w->renderer_->Init()) {
        error = "the GL renderer could not start";
        return nullptr;
    }
    w->fences_ = std::make_unique<gl::FrameFences>(FRAMES_AHEAD, &SDL_GL_GetProcAddress, sink);
    // Needs the renderer in place, since it passes the drawable size on to it.
    w->RefreshSize();
    return w;
}

// Also runs for a window that Create gave up halfway, hence the null checks. The context is made
// current first because the fences and the renderer release their GL objects through it, and it is
// deleted only after them.
SdlWindow::~SdlWindow() {
    if (context_) SDL_GL_MakeCurrent(window_, context_);
    fences_.reset();
    renderer_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Keeps two sizes: drawable_ in pixels, for rendering and reported positions, and points_ in the
// units of SDL's mouse coordinates. On a high-DPI screen they can differ.
void SdlWindow::RefreshSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    drawable_ = {w, h};
    SDL_GetWindowSize(window_, &w, &h);
    points_ = {w, h};
    renderer_->SetScreen(0, drawable_);
}

void SdlWindow::Present() {
    SDL_GL_SwapWindow(window_);
    fences_->FramePresented();
}

void SdlWindow::PollEvents(std::vector<PlatformEvent>& out) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Translate(e, out);
}

void SdlWindow::SetPaused(bool paused, std::vector<PlatformEvent>& out) {
    // Several SDL events can report one change, such as focus lost followed by minimized; only the
    // first produces a Pause.
    if (paused == paused_) return;
    paused_ = paused;
    // Runs before the Pause is queued, so whatever it adds to out for open pointers is handled
    // ahead of the pause.
    if (paused) pointers_.CancelAll(out);
    out.push_back({paused ? PlatformEventType::Pause : PlatformEventType::Resume});
}

void SdlWindow::Translate(const SDL_Event& e, std::vector<PlatformEvent>& out) {
    // Pixels per window point: a drawable 1600 wide in a window 800 wide gives 2, so a click at x
    // = 100 is reported at 200. A zero size falls back to 1 to avoid dividing by zero.
    const float sx = points_.width > 0 ? static_cast<float>(drawable_.width) / points_.width : 1.0f;
    const float sy = points_.height > 0 ? static_cast<float>(drawable_.height) / points_.height : 1.0f;
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            out.push_back({PlatformEventType::Quit});
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            SetPaused(true, out);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            SetPaused(false, out);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    SetPaused(true, out);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    SetPaused(false, out);
                    break;
                // Uncovered or restored: without a compositor the window's pixels are gone,
                // and the game draws only on a change, so it is told as a resize of its size.
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    // Must come first: the event below carries the refreshed drawable_, and the
                    // renderer gets the new size before the game reacts.
                    RefreshSize();
                    PlatformEvent r{PlatformEventType::Resize};
                    r.width = drawable_.width;
                    r.height = drawable_.height;
                    out.push_back(r);
                    break;
                }
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Mouse events that SDL derives from touch are dropped, because the finger cases below
            // already report that touch. Other buttons are ignored.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            // Updated before the event is built, since the event's type is read back from
            // MouseDown().
            pointers_.SetMouseDown(e.type == SDL_MOUSEBUTTONDOWN);
            out.push_back(
                {pointers_.MouseDown() ? PlatformEventType::PointerDown : PlatformEventType::PointerUp, 0,
                 static_cast<float>(e.button.x) * sx, static_cast<float>(e.button.y) * sy});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            // A move has no button of its own, so pointers_ supplies the pointer id.
            out.push_back({PlatformEventType::PointerMove, pointers_.MouseMovePointer(),
                           static_cast<float>(e.motion.x) * sx, static_cast<float>(e.motion.y) * sy});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const int id =
                pointers_.Finger(static_cast<long long>(e.tfinger.fingerId), e.type == SDL_FINGERDOWN);
            if (id < 0) break;  // a finger that went down before we looked
            const PlatformEventType type = e.type == SDL_FINGERDOWN ? PlatformEventType::PointerDown
                                           : e.type == SDL_FINGERUP ? PlatformEventType::PointerUp
                                                                    : PlatformEventType::PointerMove;
            // SDL gives finger positions as fractions of the window, so they are multiplied by the
            // drawable size rather than by sx and sy: 0.5 across 1600 pixels is 800.
            out.push_back({type, id, e.tfinger.x * static_cast<float>(drawable_.width),
                           e.tfinger.y * static_cast<float>(drawable_.height)});
            // Lifted only after the PointerUp has been queued with the finger's id.
            if (e.type == SDL_FINGERUP) pointers_.Lift(static_cast<long long>(e.tfinger.fingerId));
            break;
        }
        default:
            break;
    }
}

}  // namespace vindrel::desktop
