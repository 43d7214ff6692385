// The uncovered picture of an eraser day, drawn headless: the edge of a rubbed patch fades
// between the cover and the picture beneath and never draws a line darker than both.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "app/headless_game.h"
#include "backends/headless/headless_window.h"
#include "engine/log.h"
#include "platform/memory_pref_store.h"
#include "support/paths.h"

namespace vindrel {
namespace {

int Luminance(const uint8_t* px) {
    return (299 * px[0] + 587 * px[1] + 114 * px[2]) / 1000;
}

class EraserRevealTest : public ::testing::TestWithParam<float> {};

TEST_P(EraserRevealTest, RubbedEdgesDrawNoDarkLine) {
    const float rubY = GetParam();
    const int edgeY = int(rubY);
    setenv("GALLIUM_DRIVER", "llvmpipe", 1);
    LogCapture log;
    std::string error;
    auto window = headless::HeadlessWindow::Create(WindowConfig{}, nullptr, error);
    ASSERT_TRUE(window) << error;
    MemoryPrefStore prefs;
    prefs.SetInt("ClearedLevel", 5);  // day 6: rub the rain cloud off the sun
    HeadlessGame game(prefs, test::ASSETS, "instant", &window->Device());
    game.LoadScene("GameScene");
    game.RunSeconds(0.5);
    // A short rub across the cloud's left part, held down so the patch stays.
    game.PointerDown({170, rubY});
    for (int i = 1; i <= 20; ++i) {
        game.PointerMove({170.f + 2.f * float(i), rubY});
        game.Frame();
    }
    game.Frame();
    const IntSize size = window->DrawableSize();
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(window->Device().ReadPixels(SCREEN_TARGET, {0, 0, size.width, size.height}, rgba));
    auto at = [&](int x, int yFromTop) {
        return Luminance(&rgba[(size_t(size.height - 1 - yFromTop) * size_t(size.width) + size_t(x)) * 4]);
    };
    // Across the patch's lower edge, from the uncovered sky down into the cover (left of the
    // cursor): every pixel lies between the two it blends; a black-fringed edge falls well
    // below both.
    for (int x : {166, 176, 186}) {
        const int inside = at(x, edgeY - 8), cover = at(x, edgeY + 26);
        ASSERT_GT(inside, cover + 20) << "the rub uncovered nothing at x " << x;
        for (int y = edgeY - 8; y <= edgeY + 26; ++y)
            EXPECT_GE(at(x, y), cover - 6) << "x " << x << ", y " << y;
    }
    game.PointerUp({210, rubY});
}

// The screen shows the picture at half size: half a pixel moves the patch's edge by one texel,
// onto the other phase of the sampling.
INSTANTIATE_TEST_SUITE_P(Offsets, EraserRevealTest, ::testing::Values(370.f, 370.5f));

}  // namespace
}  // namespace vindrel
