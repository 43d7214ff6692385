// The video player: frames of a sheet shown in order through a raw image's UV rectangle,
// looping or once, and a redraw asked for only when the shown frame changes on screen.
#include "engine/effects/video_player.h"

#include <gtest/gtest.h>

#include "engine/runner.h"

namespace vindrel {
namespace {

struct VideoPlayerTest : ::testing::Test {
    HeadlessRunner runner{1.0f / 60.0f};
    World& world = runner.world();
    GameObject& object = world.CreateObject("Clip");
    RawImage& raw = object.AddComponent<RawImage>();

    // 4 frames in a 2 × 2 sheet, 10 a second.
    VideoPlayer& Player(bool loop) {
        VideoPlayer& p = object.AddComponent<VideoPlayer>();
        p.playOnAwake = false;
        p.isLooping = loop;
        p.clip = {.name = "test",
                  .sheet = {{}, {0, 0, 1, 1}, {200, 100}},
                  .columns = 2,
                  .rows = 2,
                  .frameCount = 4,
                  .frameRate = 10};
        p.targetRawImage = Ref<RawImage>(&raw);
        return p;
    }
    // The frame the image shows, found by its UV rectangle.
    int Shown(const VideoPlayer& p) {
        for (int i = 0; i < p.clip.frameCount; ++i)
            if (raw.uvRect() == p.clip.FrameUv(i)) return i;
        return -1;
    }
};

TEST_F(VideoPlayerTest, FramesCoverTheirCellsFromTheTopLeftAndStayHalfATexelInside) {
    VideoClip clip{
        .sheet = {{}, {0, 0, 1, 1}, {1280, 540}}, .columns = 4, .rows = 3, .frameCount = 12, .frameRate = 10};
    const float tx = 0.5f / 1280, ty = 0.5f / 540;
    struct Case {
        int frame;
        Rect cell;  // uv, v up: row 0 is the top third
    };
    for (const Case& c : {Case{0, {0, 2.f / 3, 0.25f, 1.f / 3}}, Case{5, {0.25f, 1.f / 3, 0.25f, 1.f / 3}},
                          Case{11, {0.75f, 0, 0.25f, 1.f / 3}}, Case{12, {0.75f, 0, 0.25f, 1.f / 3}},
                          Case{-1, {0, 2.f / 3, 0.25f, 1.f / 3}}}) {
        SCOPED_TRACE(c.frame);
        Rect uv = clip.FrameUv(c.frame);
        EXPECT_NEAR(uv.x, c.cell.x + tx, 1e-6);
        EXPECT_NEAR(uv.y, c.cell.y + ty, 1e-6);
        EXPECT_NEAR(uv.width, c.cell.width - 2 * tx, 1e-6);
        EXPECT_NEAR(uv.height, c.cell.height - 2 * ty, 1e-6);
    }
    EXPECT_FLOAT_EQ(clip.Length(), 1.2f);
}

TEST_F(VideoPlayerTest, ALoopingClipStartsOverAndSaysSoEachPass) {
    VideoPlayer& p = Player(true);
    int loops = 0;
    Subscription s = p.loopPointReached.Subscribe([&](Unit) { ++loops; });
    p.Play();
    std::vector<int> seen{Shown(p)};
    for (int i = 0; i < 60; ++i) {  // one second: two and a half passes
        runner.Frame();
        if (Shown(p) != seen.back()) seen.push_back(Shown(p));
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2}));
    EXPECT_EQ(loops, 2);
    EXPECT_TRUE(p.isPlaying());
}

TEST_F(VideoPlayerTest, AClipPlayedOnceHoldsItsLastFrame) {
    VideoPlayer& p = Player(false);
    int ends = 0;
    Subscription s = p.loopPointReached.Subscribe([&](Unit) { ++ends; });
    p.Play();
    runner.RunSeconds(1);
    EXPECT_FALSE(p.isPlaying());
    EXPECT_EQ(Shown(p), 3);
    EXPECT_EQ(ends, 1);
    p.Stop();
    p.Play();  // from the start again
    EXPECT_EQ(Shown(p), 0);
}

TEST_F(VideoPlayerTest, ItAsksForARedrawOnlyWhenTheShownFrameChanges) {
    VideoPlayer& p = Player(true);
    p.Play();
    auto markedFrames = [&](int frames) {
        int marked = 0;
        for (int i = 0; i < frames; ++i) {
            world.ClearChanged();
            runner.Frame();
            marked += world.changed();
        }
        return marked;
    };
    EXPECT_EQ(markedFrames(60), 10);  // ten frames a second, at 60 frames a second
    p.Pause();
    EXPECT_EQ(markedFrames(30), 0);
    p.Play();
    object.SetActive(false);
    EXPECT_EQ(markedFrames(30), 0);  // hidden: not played, nothing asked
    EXPECT_FALSE(p.isPlaying());
}

TEST_F(VideoPlayerTest, PlayOnAwakeStartsFromTheFirstFrameEachTimeItIsShown) {
    VideoPlayer& p = Player(true);
    p.playOnAwake = true;
    object.SetActive(false);
    object.SetActive(true);
    runner.RunSeconds(0.25);
    EXPECT_EQ(Shown(p), 2);
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_EQ(Shown(p), 0);
    EXPECT_TRUE(p.isPlaying());
}

TEST_F(VideoPlayerTest, ABrokenClipPlaysNothingAndSaysSoOnce) {
    VideoPlayer& p = Player(true);
    p.clip.frameCount = 5;  // more frames than the 2 × 2 grid holds
    p.Play();
    p.Play();
    runner.Frame();
    EXPECT_FALSE(p.isPlaying());
    EXPECT_EQ(runner.log().Count("VideoPlayer: 'Clip' has no playable clip (test)"), 1);
}

}  // namespace
}  // namespace vindrel
