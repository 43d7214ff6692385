// Frames in flight: the headless window finishes each presented frame; a window that lets the
// driver run ahead keeps at most its bound of unfinished frames; without sync objects every
// present finishes everything.
#include <gtest/gtest.h>

#include "backends/gl/gl_frame_fences.h"
#include "backends/headless/egl_context.h"
#include "backends/render_fixture.h"

namespace vindrel::testing {
namespace {

class FrameFencesTest : public RenderFixture {
  protected:
    void DrawFrame() {
        DrawList list;
        DrawListBuilder b(list);
        for (int i = 0; i < 50; ++i)
            AddQuad(b, DrawStyle{}, 128, 128, 250, 250, float(i) * 7, {200, 10, 10, 60});
        Device().Render(list);
    }
};

TEST_F(FrameFencesTest, HeadlessPresentReturnsWithTheFrameFinished) {
    ASSERT_TRUE(window->fences().usesFences()) << "Mesa's GLES context has sync objects";
    for (int frame = 0; frame < 5; ++frame) {
        DrawFrame();
        window->Present();
        EXPECT_EQ(window->fences().pending(), 0);
    }
}

TEST_F(FrameFencesTest, AtMostTheBoundOfFramesStaysUnfinished) {
    gl::FrameFences fences(2, &headless::EglContext::ProcAddress, &log);
    ASSERT_TRUE(fences.usesFences());
    for (int frame = 0; frame < 8; ++frame) {
        DrawFrame();
        fences.FramePresented();
        EXPECT_LE(fences.pending(), 2);
    }
    EXPECT_GE(fences.pending(), 1);  // the newest frames are left to the driver
}

TEST_F(FrameFencesTest, WithoutSyncObjectsEachPresentFinishesEverything) {
    gl::FrameFences fences(
        2, [](const char*) -> void* { return nullptr; }, &log);
    EXPECT_FALSE(fences.usesFences());
    for (int frame = 0; frame < 3; ++frame) {
        DrawFrame();
        fences.FramePresented();
        EXPECT_EQ(fences.pending(), 0);
    }
    EXPECT_FALSE(log.Contains("renderer:"));
}

}  // namespace
}  // namespace vindrel::testing
