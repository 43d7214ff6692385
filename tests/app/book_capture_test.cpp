// The page turn's capture through the app host's real frame, on a screen that is cleared after
// each present (as a browser clears a WebGL canvas): the leaf must show the frame drawn at the
// first end of frame, even when render on demand would have drawn nothing then, and a second
// turn's capture replaces the first and releases its texture. And the game's own turn from day
// 1 to day 2 at its midpoint, against a golden.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/app_host.h"
#include "backends/golden.h"
#include "backends/headless/headless_window.h"
#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_renderer.h"
#include "game/book/book_infinity.h"
#include "game/book/stage_flip.h"
#include "platform/memory_pref_store.h"
#include "scenes/game/book.h"
#include "scenes/scene_kit.h"
#include "support/paths.h"

namespace vindrel {
namespace {

constexpr int WIDTH = 270, HEIGHT = 480;  // a quarter of the design canvas

struct BookCaptureTest : ::testing::Test {
    void SetUp() override {
        setenv("GALLIUM_DRIVER", "llvmpipe", 1);
        HostOptions options;
        options.assetRoot = test::ASSETS;
        options.sdk.headless = options.sdk.deterministic = options.manualClock = true;
        options.sdk.ads = "instant";
        host = std::make_unique<AppHost>(HostServices{.prefs = &prefs}, options);
        std::string error;
        WindowConfig config;
        config.width = WIDTH;
        config.height = HEIGHT;
        auto window = headless::HeadlessWindow::Create(config, nullptr, error);
        ASSERT_TRUE(window) << error;
        screen = window.get();
        screen->SetClearAfterPresent(true);
        host->Open(std::move(window));
        World& w = host->world();
        w.RegisterScene("Turn", [this](World& world) {
            SceneKit kit(world);
            Canvas& canvas = kit.MakeCanvas();
            day = &kit.Fill("Day", &canvas.gameObject()).AddComponent<Image>();
            BookRefs refs = BuildBook(kit, canvas.gameObject(), canvas);
            book = &refs.book;
            pager = &refs.pager;
        });
        w.LoadSceneNow("Turn");
        // Probes read the finished frame before it is presented (and cleared).
        w.AddPhaseHook(FramePhase::EndOfFrame, [this] {
            screen->Device().ReadPixels(SCREEN_TARGET, {0, 0, WIDTH, HEIGHT}, frame);
            for (Probe& p : probes) {
                std::vector<uint8_t> px;
                screen->Device().ReadPixels(SCREEN_TARGET, {p.x, p.y, 1, 1}, px);
                p.seen = {px[0], px[1], px[2], px[3]};
            }
        });
    }
    void Frame() {
        host->AdvanceClock(1.0 / 60);
        host->Frame();
    }
    // Idle until render on demand draws nothing: the screen then holds the magenta of a clear.
    void Settle() {
        for (int i = 0; i < 10; ++i) Frame();
        ASSERT_FALSE(host->ui()->RenderedThisFrame());
    }
    struct Probe {
        int x, y;  // screen pixels from the bottom left
        Rgba8 seen;
    };
    static std::string Describe(Rgba8 c) {
        return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
    }
    // Within a shadow's darkening of `want`.
    static bool Is(Rgba8 c, Rgba8 want) {
        return std::abs(c.r - want.r) < 60 && std::abs(c.g - want.g) < 60 && std::abs(c.b - want.b) < 60;
    }

    LogCapture log;
    MemoryPrefStore prefs;
    std::unique_ptr<AppHost> host;
    headless::HeadlessWindow* screen = nullptr;
    Image* day = nullptr;
    BookInfinity* book = nullptr;
    StageFlip* pager = nullptr;
    // On the leaf's front (upper left) and in the lifted corner's place (bottom right).
    std::vector<Probe> probes{{40, 400, {}}, {WIDTH - 3, 2, {}}};
    std::vector<uint8_t> frame;  // the last frame, read before it was presented
};

TEST_F(BookCaptureTest, TheLeafCarriesTheFrameOfTheFirstEndOfFrameAndEachTurnReplacesIt) {
    const Rgba8 red{230, 40, 40, 255}, blue{40, 60, 230, 255}, green{40, 200, 60, 255};
    TextureId first;
    for (Rgba8 colour : {red, green}) {
        SCOPED_TRACE(colour.g);
        day->SetColor({colour.r / 255.f, colour.g / 255.f, colour.b / 255.f, 1});
        Settle();
        pager->FlipRightPage();
        Frame();  // drawn in full although nothing changed, and captured at its end
        EXPECT_TRUE(host->ui()->RenderedThisFrame());
        ASSERT_TRUE(book->capture());
        day->SetColor({blue.r / 255.f, blue.g / 255.f, blue.b / 255.f, 1});  // the next day beneath
        Frame();  // the leaf comes up at this frame's end
        Frame();
        ASSERT_TRUE(book->turning());
        EXPECT_TRUE(Is(probes[0].seen, colour)) << Describe(probes[0].seen);
        EXPECT_TRUE(Is(probes[1].seen, blue)) << Describe(probes[1].seen);
        EXPECT_EQ(book->Left.Image->sprite().texture, book->capture());
        EXPECT_EQ(screen->Device().TextureSize(book->capture()), (IntSize{WIDTH, HEIGHT}));
        if (!first) {
            first = book->capture();
        } else {
            EXPECT_NE(book->capture(), first);
            EXPECT_EQ(screen->Device().TextureSize(first), (IntSize{0, 0}));  // released
        }
        for (int i = 0; i < 120 && pager->flipping(); ++i) Frame();
        EXPECT_FALSE(pager->flipping());
        EXPECT_FALSE(book->turning());
    }
    for (const LogCapture::Line& l : log.Lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

// On a window taller than the design the leaf is the whole window: what lies beyond the
// design's box (a top bar pinned to the window's top) turns with the day, not at once.
TEST_F(BookCaptureTest, OnATallWindowTheLeafCarriesTheWholeWindow) {
    const int tallHeight = 585;  // 270 x 585: a phone of 19.5:9
    ASSERT_TRUE(screen->Resize(WIDTH, tallHeight));
    const Rgba8 red{230, 40, 40, 255}, blue{40, 60, 230, 255};
    day->SetColor({red.r / 255.f, red.g / 255.f, red.b / 255.f, 1});
    probes = {{40, tallHeight - 12, {}}, {WIDTH - 3, 2, {}}};  // above the design's box; the lifted corner
    Settle();
    pager->FlipRightPage();
    Frame();
    day->SetColor({blue.r / 255.f, blue.g / 255.f, blue.b / 255.f, 1});
    Frame();
    Frame();
    ASSERT_TRUE(book->turning());
    EXPECT_EQ(screen->Device().TextureSize(book->capture()), (IntSize{WIDTH, tallHeight}));
    EXPECT_TRUE(Is(probes[0].seen, red)) << Describe(probes[0].seen);
    EXPECT_TRUE(Is(probes[1].seen, blue)) << Describe(probes[1].seen);
}

// The turn at the top of its arch (20 of the pager's 40 steps) over two days of plain shapes:
// the solved one in four coloured quarters with a label, so a mirrored or misplaced capture
// shows, and the next one in stripes beneath.
TEST_F(BookCaptureTest, ATurnAtItsMidpointLooksLikePaper) {
    World& w = host->world();
    SceneKit kit(w);
    GameObject& root = *w.FindObject("Canvas");
    GameObject& solved = kit.Fill("Solved", &root);
    GameObject& next = kit.Fill("Next", &root);
    const Color quarters[] = {
        {0.93f, 0.55f, 0.45f, 1}, {0.98f, 0.85f, 0.4f, 1}, {0.5f, 0.75f, 0.95f, 1}, {0.6f, 0.85f, 0.55f, 1}};
    for (int i = 0; i < 4; ++i)
        kit.Node("Quarter", &solved, {(i % 2 ? 270.f : -270.f), (i < 2 ? 480.f : -480.f)}, {540, 960})
            .AddComponent<Image>()
            .SetColor(quarters[i]);
    kit.Label("Label", &solved, "第1天", 160, {0, 300}, {800, 240});
    for (int i = 0; i < 8; ++i)
        kit.Node("Stripe", &next, {0, -840.f + 240 * float(i)}, {1080, 240})
            .AddComponent<Image>()
            .SetColor(i % 2 ? Color{1, 0.97f, 0.9f, 1} : Color{0.55f, 0.7f, 0.9f, 1});
    next.SetActive(false);
    book->gameObject().SetAsLastSibling();
    Settle();
    pager->FlipRightPage();
    Frame();  // captured
    solved.SetActive(false);
    next.SetActive(true);
    for (int i = 0; i < 200 && !(book->turning() && book->f.x <= 0.5f); ++i) Frame();
    ASSERT_TRUE(book->turning());
    EXPECT_NEAR(book->f.y, 0, 0.5f);
    EXPECT_TRUE(testing::MatchesGolden("book_turn_midpoint", WIDTH, HEIGHT, frame));
}

// On a screen that keeps its frames a small element moving redraws only its rectangle, but the
// frame the turn captures is drawn in full.
TEST_F(BookCaptureTest, TheCapturedFrameIsDrawnInFullAmongPartialRedraws) {
    screen->SetClearAfterPresent(false);
    SceneKit kit(host->world());
    GameObject& dot = kit.Node("Dot", host->world().FindObject("Canvas"), {0, 0}, {40, 40});
    dot.AddComponent<Image>().SetColor({0.2f, 0.2f, 0.9f, 1});
    for (int i = 0; i < 10; ++i) Frame();
    for (int i = 1; i <= 3; ++i) {
        dot.transform().SetPosition({float(i * 10), 0, 0});
        Frame();
        EXPECT_TRUE(host->ui()->RenderedThisFrame());
        EXPECT_FALSE(host->ui()->RenderedInFull());
    }
    dot.transform().SetPosition({40, 0, 0});
    pager->FlipRightPage();
    Frame();
    EXPECT_TRUE(host->ui()->RenderedInFull());
    ASSERT_TRUE(book->capture());
}

}  // namespace
}  // namespace vindrel
