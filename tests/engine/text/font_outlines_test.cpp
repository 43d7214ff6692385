// An atlas that draws its glyphs from the baker's outlines as they are used (the web's font)
// against the rendered atlas of the same bake.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log.h"
#include "engine/text/font_atlas.h"
#include "engine/text/utf8.h"
#include "support/paths.h"

namespace vindrel {
namespace {

namespace fs = std::filesystem;

// The bake's metrics, outlines and seed in a folder of their own, without the rendered atlas.
std::string OutlinesOnly(const std::string& name) {
    const fs::path dir = fs::path(::testing::TempDir()) / name;
    fs::create_directories(dir);
    const fs::path baked = fs::path(test::FONT_ATLAS).parent_path();
    for (const char* f : {"ui_font.json", "ui_font.ttf", "ui_font_seed.png"})
        fs::copy_file(baked / f, dir / f, fs::copy_options::overwrite_existing);
    return (dir / "ui_font.json").string();
}

int Alpha(const Bitmap& b, int x, int y) {
    return b.rgba[static_cast<size_t>(y) * b.width + x];
}

TEST(FontOutlinesTest, GlyphsAreDrawnOnFirstUseIntoTheirBakedPlaceAsTheBakerDrewThem) {
    const FontAtlas baked = FontAtlas::Load(test::FONT_ATLAS);
    FontAtlas drawn = FontAtlas::Load(OutlinesOnly("outlines"));
    ASSERT_FALSE(baked.IsPlaceholder());
    ASSERT_FALSE(drawn.IsPlaceholder());
    EXPECT_FALSE(baked.DrawsOnUse());
    ASSERT_TRUE(drawn.DrawsOnUse());
    EXPECT_TRUE(drawn.DrawRequested().empty());  // nothing asked yet

    const std::vector<char32_t> asked = DecodeUtf8("第12天下一关Ag，");
    for (char32_t cp : asked) drawn.Glyph(cp);
    drawn.Glyph(U'天');  // asked twice, drawn once
    const std::vector<IntRect> changed = drawn.DrawRequested();
    EXPECT_EQ(changed.size(), asked.size());
    const Bitmap& a = baked.AtlasBitmap();
    const Bitmap& b = drawn.AtlasBitmap();
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    for (const IntRect& r : changed) {
        int worst = 0;
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x)
                worst = std::max(worst, std::abs(Alpha(a, x, y) - Alpha(b, x, y)));
        EXPECT_LE(worst, 1) << "glyph at " << r.x << "," << r.y;
    }
    for (char32_t cp : asked) {
        EXPECT_EQ(drawn.Glyph(cp).u0, baked.Glyph(cp).u0);
        EXPECT_EQ(drawn.Glyph(cp).advance, baked.Glyph(cp).advance);
    }
    EXPECT_TRUE(drawn.DrawRequested().empty());  // drawn ones are not asked again

    // A glyph never asked for stays blank (found through the other atlas, so as not to ask);
    // the box is in the seed from the start.
    const GlyphInfo& z = baked.Glyph(U'Z');
    int zInk = 0, zBaked = 0;
    for (int y = static_cast<int>(z.v0 * b.height); y < static_cast<int>(z.v1 * b.height); ++y)
        for (int x = static_cast<int>(z.u0 * b.width); x < static_cast<int>(z.u1 * b.width); ++x) {
            zInk = std::max(zInk, Alpha(b, x, y));
            zBaked = std::max(zBaked, Alpha(a, x, y));
        }
    EXPECT_EQ(zInk, 0);
    EXPECT_GT(zBaked, 128);
    const GlyphInfo box = drawn.Glyph(U'\U0001F60A');
    ASSERT_TRUE(box.box);
    const int bx = static_cast<int>(box.u0 * b.width + box.width / 2),
              by = static_cast<int>(box.v0 * b.height);
    int boxInk = 0;
    for (int y = by; y < by + static_cast<int>(box.height); ++y) boxInk = std::max(boxInk, Alpha(b, bx, y));
    EXPECT_GT(boxInk, 128);
}

TEST(FontOutlinesTest, MissingOrBrokenOutlinesFallBackToBoxesWithAnError) {
    LogCapture capture;
    const std::string json = OutlinesOnly("broken_outlines");
    fs::remove(fs::path(json).parent_path() / "ui_font.ttf");
    EXPECT_TRUE(FontAtlas::Load(json).IsPlaceholder());
    EXPECT_TRUE(capture.Contains("font: " + json + ": cannot open ui_font.png; text shows as boxes"));
    std::ofstream(fs::path(json).parent_path() / "ui_font.ttf") << "plain text, not a font";
    EXPECT_TRUE(FontAtlas::Load(json).IsPlaceholder());
    EXPECT_TRUE(
        capture.Contains("font: " + json + ": ui_font.ttf: not a TrueType font; text shows as boxes"));
}

}  // namespace
}  // namespace vindrel
