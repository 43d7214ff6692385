// The page-curl book's geometry, layouts, release and tweens, in a logic-only world (the
// captures are tested with a renderer in tests/backends/book_capture_test.cpp).
#include "game/book/book_infinity.h"

#include <cmath>

#include "game/book/book_fixture.h"

namespace vindrel {
namespace {

using BookTest = test::BookFixture;

void ExpectNear(Vec3 got, Vec2 want, float tol = 0.01f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_EQ(got.z, 0);
}

// The mirror image of `p` across the line through `on` with direction `along`.
Vec2 Reflect(Vec2 p, Vec2 on, Vec2 along) {
    const Vec2 d = along / along.Length(), v = p - on;
    const float k = v.x * d.x + v.y * d.y;
    return on + d * (2 * k) - v;
}

TEST_F(BookTest, SetUpMeasuresThePagesFromThePanelAndTheCanvasScale) {
    struct Case {
        bool canvas;
        float pageWidth;  // (k W - 1) / 2k
    };
    for (const Case& c : {Case{false, 600}, Case{true, 599.5f}}) {  // 540 x 960: k = 0.5
        SCOPED_TRACE(c.canvas ? "canvas" : "no canvas");
        test::BookWorld f;
        f.Build(c.canvas);
        f.runner.Frame();
        BookInfinity& b = *f.book;
        ExpectNear(b.sb, {0, -400});
        ExpectNear(b.st, {0, 400});
        ExpectNear(b.EndBottomRight(), {c.pageWidth, -400});
        ExpectNear(b.EndBottomLeft(), {-c.pageWidth, -400});
        EXPECT_NEAR(b.radius1, c.pageWidth, 1e-3);
        EXPECT_NEAR(b.radius2, std::sqrt(c.pageWidth * c.pageWidth + 800 * 800), 1e-2);
        EXPECT_FLOAT_EQ(b.Height(), 800);
        const Vec2 clip = b.ClippingPlane->transform().size(), next = b.NextPageClip->transform().size();
        EXPECT_NEAR(clip.x, 2.5f * c.pageWidth, 1e-2);
        EXPECT_NEAR(clip.y, 2 * c.pageWidth + 800, 1e-2);
        EXPECT_NEAR(next.x, c.pageWidth, 1e-2);
        EXPECT_NEAR(next.y, 800 + 0.6f * c.pageWidth, 1e-2);
        EXPECT_EQ(b.Shadow->transform().size(), next);
        EXPECT_FALSE(b.Left.Page->activeSelf());
        EXPECT_FALSE(b.Right.Page->activeSelf());
    }
}

// The corner stays within radius1 (600) of the spine bottom (0, -400) and radius2 (1000) of
// the spine top (0, 400). Numbers worked out by hand.
TEST_F(BookTest, TheCornerIsClampedToBothCircles) {
    Build();
    runner.Frame();
    struct Case {
        const char* what;
        Vec3 follow;
        Vec2 corner;
    };
    const Case cases[] = {
        {"inside both", {300, -200, 0}, {300, -200}},
        {"past radius1, along the bottom", {900, -400, 0}, {600, -400}},
        // On radius1 exactly (480-360-600), then 1255.4 from the spine top: back onto radius2.
        {"on radius1, past radius2", {480, -760, 0}, {382.35f, -524.02f}},
        {"inside radius1, past radius2", {0, -900, 0}, {0, -600}},
        {"past both, straight down", {0, -1400, 0}, {0, -600}},
        {"a z is dropped", {300, -200, 7}, {300, -200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectNear(book->Calc_C_Position(c.follow), c.corner);
        EXPECT_EQ(book->f.x, c.follow.x);  // the follow point is kept as given
    }
}

// The fold is the perpendicular bisector of the corner and where it lay; where it meets the
// bottom edge (t1) stays on the page's side of the spine.
TEST_F(BookTest, TheFoldMeetsTheBottomEdgeOnThePagesSideOfTheSpine) {
    Build();
    runner.Frame();
    struct Case {
        const char* what;
        Vec3 corner, bookCorner;
        float x1, degrees;
    };
    const Vec3 ebr{600, -400, 0}, ebl{-600, -400, 0};
    const Case cases[] = {
        // t0 (450, -300); tan g = -2/3; x1 = 450 - 100 * 2/3.
        {"right page", {300, -200, 0}, ebr, 383.33f, -123.69f},
        // t0 (250, -50), g = -45: x1 = -100 would cross the spine.
        {"right page, past the spine", {-100, 300, 0}, ebr, 0, -125.54f},
        {"left page", {-300, -200, 0}, ebl, -383.33f, -56.31f},
        {"left page, past the spine", {100, 300, 0}, ebl, 0, -54.46f},
        // A corner at rest: the fold degenerates to the corner itself.
        {"corner not lifted", ebr, ebr, 600, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto [degrees, t1] = book->Calc_T0_T1_Angle(c.corner, c.bookCorner);
        ExpectNear(t1, {c.x1, -400});
        EXPECT_NEAR(degrees, c.degrees, 0.01f);
    }
}

TEST_F(BookTest, RightToLeftLayoutFoldsTheLeafAlongTheBisectorAndKeepsThePagesBeneathInPlace) {
    Build();
    runner.Frame();
    book->StartCoroutine(book->DragRightPageToPoint({300, -200, 0}));
    runner.RunFrames(2);  // the capture, then the leaf
    ASSERT_TRUE(book->pageDragging);
    ASSERT_TRUE(Of(book->Left).activeSelf() && Of(book->Right).activeSelf());
    for (Vec3 follow : {Vec3{300, -200, 0}, Vec3{-100, 100, 0}, Vec3{-500, -350, 0}}) {
        SCOPED_TRACE(follow.x);
        book->UpdateBookRTLToPoint(follow);
        const Vec2 c = book->c.xy();
        auto [theta, t1] = book->Calc_T0_T1_Angle(book->c, book->ebr);
        const float turned = (theta < -90 ? theta : theta - 180) + 90;
        // The masks and the shadow sit on the fold; the leaf's back has its corner at c.
        ExpectPlaced(Of(book->ClippingPlane), t1.xy(), turned);
        ExpectPlaced(Of(book->NextPageClip), t1.xy(), turned);
        ExpectPlaced(Of(book->Shadow), t1.xy(), turned);
        ExpectPlaced(Of(book->Right), c, std::atan2(t1.y - c.y, t1.x - c.x) * 57.29578f);
        // The back is the mirror image of the page across the fold: each corner of the page
        // lands where the back's rect has it.
        const Vec2 along = c - book->ebr.xy();
        const Vec2 fold{-along.y, along.x};
        const RectTransform& back = book->Right.Page->transform();
        for (auto [local, page] :
             {std::pair{Vec2{0, 0}, Vec2{600, -400}}, std::pair{Vec2{600, 0}, Vec2{0, -400}},
              std::pair{Vec2{600, 800}, Vec2{0, 400}}}) {
            const Vec2 got = back.TransformPoint(local).xy(), want = Reflect(page, t1.xy(), fold);
            EXPECT_NEAR(got.x, want.x, 0.05f);
            EXPECT_NEAR(got.y, want.y, 0.05f);
        }
        // The front and the page beneath stay flat where the right page lies.
        ExpectPlaced(Of(book->Left), {0, -400}, 0);
        ExpectPlaced(Of(book->RightNext), {0, -400}, 0);
        EXPECT_EQ(Of(book->RightNext).parent(), &Of(book->NextPageClip));
        EXPECT_EQ(Of(book->Left).parent(), &Of(book->ClippingPlane));
        EXPECT_EQ(Of(book->Left).GetSiblingIndex(), 0);
        EXPECT_EQ(Of(book->Right).parent(), &Of(book->ClippingPlane));
        EXPECT_EQ(Of(book->Shadow).parent(), &Of(book->Right));
    }
    EXPECT_EQ(book->mode, FlipModeInfinity::RightToLeft);
    EXPECT_TRUE(Of(book->Shadow).activeSelf());
    EXPECT_EQ(Of(book->LeftNext).GetSiblingIndex(), 0);
}

// The shadow cast on the page beneath is full while the leaf is up and fades over the corner's
// last stretch, to nothing where it lands, either way.
TEST_F(BookTest, TheCastShadowFadesAsTheCornerLands) {
    Build();
    Image& cast = Shade("Cast");
    book->CastShadow = Ref<Image>(&cast);
    runner.Frame();
    struct Case {
        bool rtl;
        Vec3 follow;
        float alpha;
    };
    // The fade runs over 240 (a fifth of the corners' 1200 apart).
    for (Case k :
         {Case{true, {300, -200, 0}, 1}, Case{true, {-480, -400, 0}, 0.5f}, Case{true, {-600, -400, 0}, 0},
          Case{false, {-300, -200, 0}, 1}, Case{false, {540, -400, 0}, 0.25f}}) {
        SCOPED_TRACE(k.follow.x);
        if (k.rtl)
            book->UpdateBookRTLToPoint(k.follow);
        else
            book->UpdateBookLTRToPoint(k.follow);
        EXPECT_NEAR(cast.color().a, k.alpha, 1e-4f);
    }
}

TEST_F(BookTest, LeftToRightLayoutMirrorsTheSteps) {
    Build();
    runner.Frame();
    book->UpdateBookLTRToPoint({-300, -200, 0});
    EXPECT_EQ(book->mode, FlipModeInfinity::LeftToRight);
    // t1 (-383.33, -400), fold angle -56.31: the masks at 123.69 - 90.
    ExpectPlaced(Of(book->ClippingPlane), {-383.33f, -400}, 33.69f);
    ExpectPlaced(Of(book->NextPageClip), {-383.33f, -400}, 33.69f);
    ExpectPlaced(Of(book->ShadowLTR), {-383.33f, -400}, 33.69f);
    // angle(c -> t1) = -112.62, turned half round.
    ExpectPlaced(Of(book->Left), {-300, -200}, 67.38f);
    ExpectPlaced(Of(book->LeftNext), {-600, -400}, 0);
    EXPECT_EQ(Of(book->LeftNext).parent(), &Of(book->NextPageClip));
    EXPECT_EQ(Of(book->Right).parent(), &Of(book->ClippingPlane));
    EXPECT_EQ(Of(book->Right).GetSiblingIndex(), 0);
    EXPECT_EQ(Of(book->Left).parent(), &Of(book->ClippingPlane));
    EXPECT_EQ(Of(book->ShadowLTR).parent(), &Of(book->Left));
    EXPECT_EQ(Of(book->RightNext).parent(), panel);
}

TEST_F(BookTest, AForwardTweenMakesExactlyFiveMovesThenCleansUpAndRaisesOnFlip) {
    Build();
    runner.SetFrameTime(0.025f);  // one tween step per frame
    runner.Frame();
    book->StartCoroutine(book->DragRightPageToPoint({-300, -200, 0}));
    runner.RunFrames(2);
    int flips = 0;
    Subscription s = book->OnFlip.Subscribe([&](Unit) { ++flips; });
    book->ReleasePage();  // nearer the bottom left corner: forward, to (-600, -400) in sixths
    EXPECT_FALSE(book->pageDragging);
    std::vector<Vec2> moves{book->f.xy()};
    for (int frame = 0; frame < 6; ++frame) {
        runner.Frame();
        if (!(book->f.xy() == moves.back())) moves.push_back(book->f.xy());
        EXPECT_EQ(flips, frame >= 4 ? 1 : 0) << frame;
    }
    ASSERT_EQ(moves.size(), 5u);
    for (size_t i = 0; i < moves.size(); ++i) {
        EXPECT_NEAR(moves[i].x, -300 - 50.f * float(i + 1), 1e-3);
        EXPECT_NEAR(moves[i].y, -200 - 200.f / 6 * float(i + 1), 1e-3);
    }
    for (const BookPage* page : {&book->LeftNext, &book->Left, &book->Right, &book->RightNext})
        EXPECT_EQ(page->Page->parent(), panel) << page->Page->name();
    for (GameObject* hidden : {&Of(book->Left), &Of(book->Right), &Of(book->Shadow), &Of(book->ShadowLTR),
                               &Of(book->ClippingPlane), &Of(book->NextPageClip)})
        EXPECT_FALSE(hidden->activeSelf()) << hidden->name();
}

// The leaf falls to the nearer bottom corner; a tie turns forward. Only forward raises OnFlip.
TEST_F(BookTest, ReleaseTurnsForwardUnlessTheCornerIsNearerWhereItStarted) {
    struct Case {
        const char* what;
        FlipModeInfinity mode;
        Vec3 corner;
        bool forward;
    };
    const Case cases[] = {
        {"right to left, midway", FlipModeInfinity::RightToLeft, {0, -300, 0}, true},
        {"right to left, over the left page", FlipModeInfinity::RightToLeft, {-300, -200, 0}, true},
        {"right to left, still on the right page", FlipModeInfinity::RightToLeft, {300, -200, 0}, false},
        {"left to right, midway", FlipModeInfinity::LeftToRight, {0, -300, 0}, true},
        {"left to right, over the right page", FlipModeInfinity::LeftToRight, {300, -200, 0}, true},
        {"left to right, still on the left page", FlipModeInfinity::LeftToRight, {-300, -200, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::BookWorld f;
        f.Build();
        f.runner.Frame();
        BookInfinity& b = *f.book;
        const bool rtl = c.mode == FlipModeInfinity::RightToLeft;
        if (rtl) {
            b.StartCoroutine(b.DragRightPageToPoint(c.corner));
            f.runner.RunFrames(2);
        } else {
            b.UpdateBookLTRToPoint(c.corner);
            b.pageDragging = true;  // the game starts no left-to-right drag
        }
        int flips = 0;
        Subscription s = b.OnFlip.Subscribe([&](Unit) { ++flips; });
        b.ReleasePage();
        f.runner.RunSeconds(0.5);
        EXPECT_EQ(flips, c.forward ? 1 : 0);
        EXPECT_FALSE(b.pageDragging);
        EXPECT_FALSE(b.Left.Page->activeSelf());
        EXPECT_FALSE(b.Right.Page->activeSelf());
        // Five sixths of the way to the corner it fell to.
        const Vec3 end = (rtl == c.forward) ? b.ebl : b.ebr;
        ExpectNear(b.f, (c.corner.xy() + (end.xy() - c.corner.xy()) * (5.f / 6)), 0.01f);
        EXPECT_EQ((rtl ? b.RightNext : b.LeftNext).Page->parent(), f.panel);
        EXPECT_EQ((rtl ? b.Right : b.Left).Page->parent(), f.panel);
    }
}

TEST_F(BookTest, ReleaseWhileIdleChangesNothing) {
    Build();
    runner.Frame();
    int flips = 0;
    Subscription s = book->OnFlip.Subscribe([&](Unit) { ++flips; });
    const Vec3 before = book->f;
    book->ReleasePage();
    runner.RunSeconds(0.5);
    EXPECT_EQ(flips, 0);
    EXPECT_EQ(book->f, before);
    EXPECT_EQ(world.routines().count(), 0u);
}

// While a page is dragged and the book is interactable, the follow point eases towards the
// pointer by (frame time) * 10 each frame; the scene's book, not interactable, ignores it.
TEST_F(BookTest, PointerFollowingOnlyWhenInteractable) {
    for (bool interactable : {true, false}) {
        SCOPED_TRACE(interactable);
        test::BookWorld f;
        f.Build();
        f.runner.Frame();
        BookInfinity& b = *f.book;
        b.interactable = interactable;
        const Vec2 target{-300, 100};
        f.runner.PointerMove(f.world.WorldToWindow(target));  // arrives with the next frame
        b.StartCoroutine(b.DragRightPageToPoint({300, -200, 0}));
        f.runner.RunFrames(3);  // drag from the first frame's end; followed in frames 2 and 3
        const Vec2 once = Lerp(Vec2{300, -200}, target, 1.f / 6);
        const Vec2 want = interactable ? Lerp(once, target, 1.f / 6) : Vec2{300, -200};
        ExpectNear(b.f, want, 0.5f);
    }
}

}  // namespace
}  // namespace vindrel
