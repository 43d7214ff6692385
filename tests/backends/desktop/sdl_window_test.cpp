// The SDL2 window with no display (SDL's offscreen driver): GL drawing and the translation
// of mouse, touch and window events into platform events.
#ifdef VINDREL_HAS_DESKTOP
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "backends/desktop/sdl_window.h"
#include "engine/log.h"
#include "platform/draw_list.h"

namespace vindrel::desktop {
namespace {

// Each test opens a real SDL window through the fixture and works on it from two sides: it draws
// draw lists and reads pixels back, or hands made-up SDL events to Translate and checks the
// platform events that come out. Translate remembers fingers, the held button and the pause
// between calls, so the order of Feed calls within a test matters.
class SdlWindowTest : public ::testing::Test {
  protected:
    // SDL reads its driver variable as video starts, so both variables have to be set before
    // Create. With a DISPLAY the choice of driver is left to SDL. A failed ASSERT here makes gtest
    // skip the test body, so the tests can use the window without checking it.
    void SetUp() override {
        if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("GALLIUM_DRIVER", "llvmpipe", 1);
        std::string error;
        WindowConfig config;
        config.vsync = false;
        window = SdlWindow::Create(config, &log, error);
        ASSERT_TRUE(window) << error;
    }
    // A fresh vector for each event, so a test sees just what that one event gave, including
    // nothing at all.
    std::vector<PlatformEvent> Feed(const SDL_Event& e) {
        std::vector<PlatformEvent> out;
        window->Translate(e, out);
        return out;
    }
    // SDL gives finger positions as fractions of the window, 0 to 1, not as pixels.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event WindowEvent(Uint8 which) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = which;
        return e;
    }
    // Declared before the window, which is handed its address: members are destroyed in reverse
    // order, so the log outlives the window.
    LogCapture log;
    std::unique_ptr<SdlWindow> window;
};

TEST_F(SdlWindowTest, OpensPortraitAndDrawsWithTheSharedRenderer) {
    IntSize size = window->DrawableSize();
    EXPECT_GE(size.height, size.width);
    // Multiplying crosswise compares the shapes without a rounding division: 1080x1920 gives
    // 1036800 on both sides, as 540x960 gives 518400.
    EXPECT_EQ(size.width * 960, size.height * 540);  // 540x960 points at any pixel density
    DrawList list;
    list.viewport = LetterboxViewport(size, 1080, 1920);
    list.clearColor = {10, 200, 30, 255};
    DrawListBuilder b(list);
    const DrawVertex quad[4] = {{0, 0, 0, 0, {255, 0, 0, 255}},
                                {50, 0, 1, 0, {255, 0, 0, 255}},
                                {50, 50, 1, 1, {255, 0, 0, 255}},
                                {0, 50, 0, 1, {255, 0, 0, 255}}};
    b.AddQuad({}, quad);
    window->Device().Render(list);
    std::vector<uint8_t> px;
    // The frame is read before Present, as a swap may leave the back buffer undefined. Pixel (10,
    // 10) lies inside the 50x50 red quad; the window's centre lies outside it and shows the clear
    // colour's green of 200.
    ASSERT_TRUE(window->Device().ReadPixels(SCREEN_TARGET, {10, 10, 1, 1}, px));
    EXPECT_EQ(px[0], 255);
    EXPECT_EQ(px[1], 0);
    ASSERT_TRUE(window->Device().ReadPixels(SCREEN_TARGET, {size.width / 2, size.height / 2, 1, 1}, px));
    EXPECT_EQ(px[1], 200);
    window->Present();
}

// With vsync off (or ignored) a swap does not wait: the window does, for all but two frames.
TEST_F(SdlWindowTest, PresentsLeaveAtMostTwoFramesUnfinished) {
    const IntSize size = window->DrawableSize();
    // Eight frames go well past the bound of two, so the window has to wait for older ones. The
    // clear colour peaks at 7 * 30 = 210, which still fits a byte.
    for (int frame = 0; frame < 8; ++frame) {
        DrawList list;
        list.clearColor = {uint8_t(frame * 30), 20, 20, 255};
        DrawListBuilder b(list);
        const float w = float(size.width), h = float(size.height);
        const DrawVertex quad[4] = {{0, 0, 0, 0, {}}, {w, 0, 1, 0, {}}, {w, h, 1, 1, {}}, {0, h, 0, 1, {}}};
        // Twenty layers over the whole window give the GPU, or the software rasteriser, real work
        // in each frame.
        for (int layer = 0; layer < 20; ++layer) b.AddQuad({}, quad);
        window->Device().Render(list);
        window->Present();
        EXPECT_LE(window->fences().pending(), 2);
    }
    // Mesa's contexts have sync objects: the newest two frames are left to the driver.
    if (window->fences().usesFences()) {
        EXPECT_EQ(window->fences().pending(), 2);
    }
    EXPECT_TRUE(log.Lines().empty());
}

// The page turn's capture of a window's finished frame: on the GPU, whatever alpha the
// window's framebuffer has (a CPU fallback would be logged).
TEST_F(SdlWindowTest, TheFinishedFrameCopiesIntoATexture) {
    const IntSize size = window->DrawableSize();
    RenderDevice& device = window->Device();
    DrawList frame;
    frame.clearColor = {10, 200, 30, 255};
    {
        DrawListBuilder b(frame);
        const DrawVertex quad[4] = {{0, 0, 0, 0, {255, 0, 0, 255}},
                                    {50, 0, 1, 0, {255, 0, 0, 255}},
                                    {50, 50, 1, 1, {255, 0, 0, 255}},
                                    {0, 50, 0, 1, {255, 0, 0, 255}}};
        b.AddQuad({}, quad);
    }
    device.Render(frame);
    // The copy comes after Render and before any Present, while the finished frame is still in the
    // back buffer.
    TextureId capture =
        device.CopyToNewTexture(SCREEN_TARGET, {0, 0, size.width, size.height}, TextureFilter::Nearest);
    ASSERT_TRUE(capture);
    DrawList again;
    // Blue is absent from the first frame's red quad, and this clear has no green. So blue 0 at
    // (10, 10) and green 200 at the centre can come only from the captured texture.
    again.clearColor = {0, 0, 255, 255};
    {
        DrawListBuilder b(again);
        const float w = float(size.width), h = float(size.height);
        // The texture covers the window one texel to a pixel with the same corner at the origin,
        // so each colour returns to the pixel it was taken from.
        const DrawVertex quad[4] = {{0, 0, 0, 0, {}}, {w, 0, 1, 0, {}}, {w, h, 1, 1, {}}, {0, h, 0, 1, {}}};
        b.AddQuad(DrawStyle{capture}, quad);
    }
    device.Render(again);
    std::vector<uint8_t> px;
    ASSERT_TRUE(device.ReadPixels(SCREEN_TARGET, {10, 10, 1, 1}, px));
    EXPECT_EQ(px[0], 255);
    EXPECT_EQ(px[2], 0);
    ASSERT_TRUE(device.ReadPixels(SCREEN_TARGET, {size.width / 2, size.height / 2, 1, 1}, px));
    EXPECT_EQ(px[1], 200);
    EXPECT_TRUE(log.Lines().empty());
    device.DestroyTexture(capture);
}

// The ids run 77 to 0, 78 to 1, then 77 lifts and 79 takes over 0 while 78 keeps 1. An id stays
// with its finger from down to up.
TEST_F(SdlWindowTest, FingersGetTheLowestFreePointerIdAndMouseFromTouchIsIgnored) {
    const IntSize size = window->DrawableSize();
    auto a = Feed(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].type, PlatformEventType::PointerDown);
    EXPECT_EQ(a[0].pointerId, 0);
    // Fractions become drawable pixels: on a 540x960 drawable, (0.5, 0.25) is (270, 240).
    EXPECT_FLOAT_EQ(a[0].x, 0.5f * size.width);
    EXPECT_FLOAT_EQ(a[0].y, 0.25f * size.height);
    EXPECT_EQ(Feed(Finger(SDL_FINGERDOWN, 78, 0.1f, 0.1f))[0].pointerId, 1);
    EXPECT_EQ(Feed(Finger(SDL_FINGERMOTION, 78, 0.2f, 0.1f))[0].type, PlatformEventType::PointerMove);
    EXPECT_EQ(Feed(Finger(SDL_FINGERUP, 77, 0.5f, 0.3f))[0].pointerId, 0);
    EXPECT_EQ(Feed(Finger(SDL_FINGERDOWN, 79, 0.3f, 0.3f))[0].pointerId, 0);  // first free again
    EXPECT_TRUE(Feed(Finger(SDL_FINGERMOTION, 12345, 0.3f, 0.3f)).empty());   // never went down

    SDL_Event m{};
    m.type = SDL_MOUSEBUTTONDOWN;
    m.button.button = SDL_BUTTON_LEFT;
    // SDL marks the mouse events it makes up from touches with this id. The finger events already
    // tell of the same touch, so passing both on would report it twice.
    m.button.which = SDL_TOUCH_MOUSEID;
    EXPECT_TRUE(Feed(m).empty());
    m.button.which = 0;
    m.button.x = 100;
    m.button.y = 200;
    auto down = Feed(m);
    ASSERT_EQ(down.size(), 1u);
    // The mouse is pointer 0 even now, with fingers 79 and 78 still down as 0 and 1: it is not
    // numbered among the fingers.
    EXPECT_EQ(down[0].pointerId, 0);
    SDL_Event move{};
    // The motion event carries no button state here. Whether it is a drag or a hover follows from
    // the button events fed before it.
    move.type = SDL_MOUSEMOTION;
    EXPECT_EQ(Feed(move)[0].pointerId, 0);  // dragging
    m.type = SDL_MOUSEBUTTONUP;
    EXPECT_EQ(Feed(m)[0].type, PlatformEventType::PointerUp);
    EXPECT_EQ(Feed(move)[0].pointerId, -1);  // hovering
}

// Losing focus and being minimised share one paused state: the first to come pauses, the first
// sign of return resumes, and the other of each pair gives nothing.
TEST_F(SdlWindowTest, FocusAndMinimiseMapToOnePauseAndOneResume) {
    SDL_Event m{};
    m.type = SDL_MOUSEBUTTONDOWN;
    m.button.button = SDL_BUTTON_LEFT;
    // The press goes in first so that the loss of focus has a held button to cancel. The cancel
    // has to come before the pause.
    Feed(m);
    auto lost = Feed(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    ASSERT_EQ(lost.size(), 2u);
    EXPECT_EQ(lost[0].type, PlatformEventType::PointerCancel);  // the held button is let go
    EXPECT_EQ(lost[1].type, PlatformEventType::Pause);
    EXPECT_TRUE(Feed(WindowEvent(SDL_WINDOWEVENT_MINIMIZED)).empty());
    auto back = Feed(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].type, PlatformEventType::Resume);
    EXPECT_TRUE(Feed(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)).empty());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // A quit is told twice over: as an event in the stream and as a flag that can be asked for
    // later.
    EXPECT_EQ(Feed(quit)[0].type, PlatformEventType::Quit);
    EXPECT_TRUE(window->QuitRequested());
}

// The game draws only when something changed, so an uncovered window, whose pixels are gone
// without a compositor, is told as a resize of its own size and drawn again.
TEST_F(SdlWindowTest, AnUncoveredWindowIsToldToDrawAgain) {
    auto exposed = Feed(WindowEvent(SDL_WINDOWEVENT_EXPOSED));
    ASSERT_EQ(exposed.size(), 1u);
    EXPECT_EQ(exposed[0].type, PlatformEventType::Resize);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ((IntSize{exposed[0].width, exposed[0].height}), window->DrawableSize());
}

}  // namespace
}  // namespace vindrel::desktop
#endif
