// Line breaking and alignment of labels, on the built-in box font so metrics are known.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/text/text_layout.h"
#include "engine/text/utf8.h"

namespace vindrel {
namespace {

class TextLayoutTest : public ::testing::Test {
  protected:
    FontAtlas font = FontAtlas::Placeholder();  // every glyph: advance 36 at size 48
    TextSettings At(float size, TextAnchor a = TextAnchor::UpperLeft, bool wrap = true) {
        TextSettings s;
        s.fontSize = size;
        s.alignment = a;
        s.wrap = wrap;
        return s;
    }
};

TEST_F(TextLayoutTest, WrapsBetweenCjkCharactersAndAtSpacesOnly) {
    struct Case {
        const char* text;
        float width;
        int lines;
    };
    // advance 36 at size 48: 3 characters fit in 110
    const Case cases[] = {
        {"免费解锁", 110, 2}, {"第12天", 1000, 1},
        {"ab cd", 110, 2},    {"abcdefg", 110, 3},  // a long word is cut
        {"a\nb", 1000, 2},    {"a\n", 1000, 2},
        {"", 100, 0},         {"你好，世", 80, 3},  // no line starts with ，
    };
    for (const Case& c : cases) {
        TextLayout l = LayoutText(font, c.text, At(48), {0, 0, c.width, 500});
        EXPECT_EQ(l.lineCount, c.lines) << c.text;
    }
    // "你" | "好，" | "世": the comma never starts a line, so it stays with 好.
    TextLayout l = LayoutText(font, "你好，世", At(48), {0, 0, 80, 500});
    ASSERT_EQ(l.quads.size(), 4u);
    EXPECT_LT(l.quads[1].min.y, l.quads[0].min.y);
    EXPECT_EQ(l.quads[2].min.y, l.quads[1].min.y);
    EXPECT_LT(l.quads[3].min.y, l.quads[2].min.y);
    EXPECT_FALSE(LayoutText(font, "ab cd", At(48, TextAnchor::UpperLeft, false), {0, 0, 50, 500}).lineCount !=
                 1);
}

// A label that shrinks to fit keeps one line inside its width, aligned as asked, and keeps its
// size when it fits already.
TEST_F(TextLayoutTest, ShrinkToFitKeepsALongLineInsideItsWidth) {
    TextSettings s = At(48, TextAnchor::MiddleCenter);
    s.shrinkToFit = true;
    struct Case {
        const char* text;
        float width;  // advance 36 each at size 48
    };
    for (Case c : {Case{"2147483647", 200}, Case{"214748", 216}, Case{"12", 200}, Case{"你好世界", 100}}) {
        SCOPED_TRACE(c.text);
        const Rect box{-c.width / 2, -50, c.width, 100};
        const TextLayout l = LayoutText(font, c.text, s, box);
        const float natural = 36.f * float(DecodeUtf8(c.text).size());
        EXPECT_EQ(l.lineCount, 1);
        EXPECT_NEAR(l.bounds.width, std::min(natural, c.width), 0.01f);
        EXPECT_NEAR(l.bounds.x, -l.bounds.width / 2, 0.01f);
        EXPECT_NEAR(l.scale, 48.f / font.BaseSize() * std::min(1.f, c.width / natural), 1e-5f);
    }
}

TEST_F(TextLayoutTest, AlignsLinesInTheirRectangle) {
    const Rect box{100, 200, 400, 300};
    struct Case {
        TextAnchor anchor;
        float left, bottom;
    };
    // One glyph "A": advance 36 * 0.5 = 18 wide; block height (ascent - descent) * 0.5 = 26.
    const Case cases[] = {
        {TextAnchor::UpperLeft, 100, 474},
        {TextAnchor::UpperRight, 482, 474},
        {TextAnchor::MiddleCenter, 291, 337},
        {TextAnchor::LowerCenter, 291, 200},
    };
    for (const Case& c : cases) {
        TextLayout l = LayoutText(font, "A", At(24, c.anchor), box);
        EXPECT_NEAR(l.bounds.x, c.left, 0.01) << static_cast<int>(c.anchor);
        EXPECT_NEAR(l.bounds.y, c.bottom, 0.01) << static_cast<int>(c.anchor);
        EXPECT_NEAR(l.bounds.width, 18, 0.01);
    }
    // Trailing spaces do not push right-aligned text left.
    EXPECT_NEAR(LayoutText(font, "A  ", At(24, TextAnchor::UpperRight), box).bounds.x, 482, 0.01);
}

TEST_F(TextLayoutTest, ThePlaceholderFontBoxesEveryCharacterAndBrokenUtf8ShowsBoxes) {
    EXPECT_EQ(LayoutText(font, "a b", At(48), {0, 0, 1000, 100}).quads.size(),
              3u);  // spaces too: it knows none
    std::vector<char32_t> cps = DecodeUtf8("a\xff\xe5\x85\x8d\xe5");
    ASSERT_EQ(cps.size(), 4u);
    EXPECT_EQ(cps[1], 0xFFFDu);
    EXPECT_EQ(cps[2], U'免');
    EXPECT_EQ(cps[3], 0xFFFDu);
    EXPECT_EQ(DecodeUtf8("\xc0\x80").front(), 0xFFFDu);  // overlong
}

TEST_F(TextLayoutTest, BrokenAtlasFilesFallBackToBoxesWithAnError) {
    LogCapture capture;
    const std::string dir = ::testing::TempDir();
    const std::string json = dir + "/broken_font.json";
    FILE* f = std::fopen(json.c_str(), "w");
    std::fputs("{\"format\": \"vindrel-sdf-atlas-1\", \"image\": \"../etc/passwd\"}", f);
    std::fclose(f);
    EXPECT_TRUE(FontAtlas::Load(json).IsPlaceholder());
    EXPECT_TRUE(capture.Contains("font: " + json + ": bad atlas image name; text shows as boxes"));
    f = std::fopen(json.c_str(), "w");
    std::fputs("not json", f);
    std::fclose(f);
    EXPECT_TRUE(FontAtlas::Load(json).IsPlaceholder());
    EXPECT_TRUE(capture.Contains("font: " + json + ": not an atlas metrics file; text shows as boxes"));
}

}  // namespace
}  // namespace vindrel
