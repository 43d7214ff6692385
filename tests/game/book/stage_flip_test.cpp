// The stage pager driving the test book: the arch, the step count and spacing, and the rule of
// one turn at a time.
#include "game/book/stage_flip.h"

#include "game/book/book_fixture.h"

namespace vindrel {
namespace {

struct StageFlipTest : test::BookFixture {
    void SetUp() override {
        Build();
        runner.SetFrameTime(0.025f);  // one pager step per frame
        runner.Frame();
        flipsSub = book->OnFlip.Subscribe([this](Unit) { ++flips; });
    }
    int flips = 0;
    Subscription flipsSub;
};

// From (xc + xl, -h) along y = -h (x - xc)^2 / xl^2: xc 0, xl 0.9 * 600, h 0.9 * 400.
TEST_F(StageFlipTest, FortyStepsAlongTheArchThenTheBookTurnsForward) {
    EXPECT_EQ(pager->ControledBook.get(), book);
    pager->FlipRightPage();
    EXPECT_TRUE(pager->flipping());
    runner.Frame();  // the capture
    EXPECT_TRUE(book->pageDragging);
    std::vector<Vec3> steps;
    for (int frame = 0; frame < 40; ++frame) {
        runner.Frame();  // the leaf, then one step each 0.025 s
        steps.push_back(book->f);
    }
    const float xl = 540, h = 360, dx = 2 * xl / 40;
    ASSERT_EQ(steps.size(), 40u);
    for (size_t i = 0; i < steps.size(); ++i) {
        const float x = xl - dx * float(i);
        EXPECT_NEAR(steps[i].x, x, 1e-2) << i;
        EXPECT_NEAR(steps[i].y, -h * x * x / (xl * xl), 1e-2) << i;
    }
    EXPECT_NEAR(steps.back().x, -xl + dx, 1e-2);  // on the left half: the book turns forward
    EXPECT_TRUE(book->pageDragging);
    runner.Frame();
    EXPECT_FALSE(book->pageDragging);  // let go; the book's tween takes over
    runner.RunFrames(6);
    EXPECT_EQ(flips, 1);
    EXPECT_FALSE(pager->flipping());
}

TEST_F(StageFlipTest, OneTurnAtATimeAndRequestsDuringATurnAreDropped) {
    pager->FlipRightPage();
    pager->FlipRightPage();  // the same frame: still one turn
    runner.RunFrames(20);
    pager->FlipRightPage();  // during the turn: dropped
    runner.RunSeconds(2);
    EXPECT_EQ(flips, 1);
    EXPECT_FALSE(pager->flipping());
    EXPECT_FALSE(book->Left.Page->activeSelf());
    // After OnFlip the next request starts a new turn.
    pager->FlipRightPage();
    EXPECT_TRUE(pager->flipping());
    runner.RunSeconds(2);
    EXPECT_EQ(flips, 2);
    // Scaled time holds a turn: at time scale 0 it does not move on.
    pager->FlipRightPage();
    runner.RunFrames(10);
    world.time().timeScale = 0;
    const Vec3 held = book->f;
    runner.RunSeconds(2);
    EXPECT_EQ(book->f, held);
    EXPECT_TRUE(pager->flipping());
    world.time().timeScale = 1;
    runner.RunSeconds(2);
    EXPECT_EQ(flips, 3);
}

// Before the book has measured its pages there is no arch: the request is dropped, logged,
// and leaves the pager free for the next one.
TEST(StageFlipEarlyTest, ARequestBeforeTheBookIsSetUpIsDropped) {
    test::BookWorld w;
    w.Build();
    w.pager->FlipRightPage();
    EXPECT_FALSE(w.pager->flipping());
    EXPECT_TRUE(w.runner.log().Contains("StageFlip: the book has no page to turn yet"));
    w.runner.Frame();
    w.pager->FlipRightPage();
    EXPECT_TRUE(w.pager->flipping());
}

}  // namespace
}  // namespace vindrel
