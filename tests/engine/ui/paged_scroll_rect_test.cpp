// The paged scroll view: a drag settles on the nearest page, a flick turns one page, and the
// ends hold.
#include <gtest/gtest.h>

#include "engine/ui/paged_scroll_rect.h"
#include "ui_fixture.h"

namespace vindrel::test {
namespace {

// Holds a three-page view, the row it scrolls and the page numbers the view has reported, in the
// order they came.
struct PagedScrollRectTest : UiFixture {
    // A 600-wide view over three pages side by side.
    PagedScrollRect& Make() {
        GameObject& canvas = MakeCanvas();
        GameObject& view = Element(canvas, "Pages", {0, 0}, {600, 800});
        PagedScrollRect& s = view.AddComponent<PagedScrollRect>();
        GameObject& row = world.CreateObject("Row", &view);
        // Anchored and pivoted at its left edge, the row rests at x = 0 for page 0, -600 for page
        // 1 and -1200 for page 2.
        row.transform().SetAnchors({0, 0.5f}, {0, 0.5f});
        row.transform().SetPivot({0, 0.5f});
        row.transform().SetSize({1800, 800});
        s.content = Ref<GameObject>(&row);
        s.pageCount = 3;
        content = &row;
        // The handle is a local of Make, so it is tied to the view to keep recording after Make
        // returns.
        Subscription sub = s.onPageChanged.Subscribe([this](int p) { reported.push_back(p); });
        sub.AddTo(view);
        runner.Frame();
        return s;
    }
    // A horizontal drag by `dx` over `frames` frames, then release and let it settle.
    void Swipe(float dx, int frames) {
        Down({0, 0});
        // The frame count sets the speed: -150 over 3 frames moves 50 a frame, -200 over 30 frames
        // less than 7.
        for (int i = 1; i <= frames; ++i) {
            Move({dx * float(i) / float(frames), 0});
            runner.Frame();
        }
        Up({dx, 0});
        runner.RunSeconds(1.0);
    }
    float X() const { return content->transform().anchoredPosition().x; }
    GameObject* content = nullptr;
    std::vector<int> reported;
};

TEST_F(PagedScrollRectTest, ADragSettlesOnTheNearestPageAndAFlickTurnsOne) {
    PagedScrollRect& s = Make();
    struct Case {
        const char* name;
        float dx;
        int frames;
        int page;
    } cases[] = {
        {"a slow short drag springs back", -200, 30, 0},
        {"a slow drag past half way", -400, 30, 1},
        {"a quick short flick", -150, 3, 2},
        {"past the last page", -900, 30, 2},
        {"a quick flick back", 150, 3, 1},
        {"a slow drag back, not half way", 250, 30, 1},
    };
    // The swipes share one view, so each starts where the last one settled. The final drag takes x
    // from -600 to -350, still nearer page 1 than page 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Swipe(c.dx, c.frames);
        EXPECT_EQ(s.currentPage(), c.page);
        EXPECT_NEAR(X(), -600.f * float(c.page), 0.5f) << "at rest on the page";
    }
    // Six swipes give three entries: settling back on the current page reports nothing.
    EXPECT_EQ(reported, (std::vector<int>{1, 2, 1}));
}

TEST_F(PagedScrollRectTest, GoingToAPageClampsAndCanJump) {
    PagedScrollRect& s = Make();
    // No frame runs before the checks, so the jump has to move the content within the call.
    s.GoToPage(7, false);
    EXPECT_EQ(s.currentPage(), 2);
    EXPECT_NEAR(X(), -1200, 0.5f);
    s.GoToPage(-1);
    runner.RunSeconds(1.0);
    EXPECT_EQ(s.currentPage(), 0);
    EXPECT_NEAR(X(), 0, 0.5f);
    EXPECT_EQ(reported, (std::vector<int>{2, 0}));
}

}  // namespace
}  // namespace vindrel::test
