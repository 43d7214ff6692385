/*
 * Turns a UTF-8 string into positioned glyph quads. LayoutText decodes it, BreakLines cuts the
 * code points into ranges that MakeLine trims and measures, and the lines are then placed from the
 * top of the block downwards. A Line holds only indices, so the decoded vector must stay unchanged
 * while lines are in use. MeasureText runs the same path with an empty box.
 */
#include "engine/text/text_layout.h"

#include <algorithm>

#include "engine/text/utf8.h"

namespace vindrel {

namespace {

// Hangul syllables lie outside these ranges, so Korean text breaks at spaces like Latin.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x2FA1F);
}

// Characters a line must not start with (closing marks stay with what they close).
bool NoBreakBefore(char32_t c) {
    static constexpr char32_t LIST[] = {U'，', U'。', U'！', U'？', U'、', U'：', U'；',
                                        U'）', U'」', U'》', U'】', U'…',  U'～', U',',
                                        U'.',  U'!',  U'?',  U':',  U';',  U')',  U'%'};
    return std::find(std::begin(LIST), std::end(LIST), c) != std::end(LIST);
}

struct Line {
    size_t begin, end;  // code point range, trailing spaces excluded
    float width;
};

// Trailing spaces are dropped so that they don't push centred or right-aligned text off its place.
// A line of spaces becomes an empty range of width 0.
Line MakeLine(const FontAtlas& font, const std::vector<char32_t>& text, size_t begin, size_t end,
              float scale) {
    while (end > begin && text[end - 1] == U' ') --end;
    float width = 0;
    for (size_t i = begin; i < end; ++i) width += font.Glyph(text[i]).advance * scale;
    return {begin, end, width};
}

// Splits into lines; `maxWidth` <= 0 means no wrapping. Empty text has no line.
std::vector<Line> BreakLines(const FontAtlas& font, const std::vector<char32_t>& text, float scale,
                             float maxWidth) {
    // With advances of 10 and maxWidth 35, "ab cd" overflows at c (30 + 10). The break noted after
    // the space is used, giving "ab" of width 20 and then "cd".
    std::vector<Line> lines;
    if (text.empty()) return lines;
    const size_t n = text.size();
    size_t start = 0;
    while (true) {
        float width = 0;
        size_t breakAt = std::string_view::npos;  // where the next line would start
        size_t i = start;
        bool ended = false;
        for (; i < n; ++i) {
            const char32_t c = text[i];
            // A newline at the very end leaves start at n, so the next round adds an empty last
            // line.
            if (c == U'\n') {
                lines.push_back(MakeLine(font, text, start, i, scale));
                start = i + 1;
                ended = true;
                break;
            }
            const float advance = font.Glyph(c).advance * scale;
            // The test i > start puts at least one character on each line, so a box narrower than
            // a glyph can't loop forever. Spaces never cause a wrap; they may hang over the edge.
            if (maxWidth > 0 && i > start && c != U' ' && width + advance > maxWidth) {
                if (breakAt == std::string_view::npos || breakAt <= start) breakAt = i;  // inside a long word
                lines.push_back(MakeLine(font, text, start, breakAt, scale));
                // Spaces at a wrap are skipped, while those after a newline stay as indentation.
                start = breakAt;
                while (start < n && text[start] == U' ') ++start;
                ended = true;
                break;
            }
            if (c == U' ') {
                // The latest possible break wins, which fills each line as far as it can go.
                breakAt = i + 1;
            } else if (i + 1 < n && text[i + 1] != U' ' && (IsCjk(c) || IsCjk(text[i + 1])) &&
                       !NoBreakBefore(text[i + 1])) {
                breakAt = i + 1;
            }
            width += advance;
        }
        if (!ended) {
            lines.push_back(MakeLine(font, text, start, n, scale));
            break;
        }
        if (start >= n && text[n - 1] != U'\n') break;  // wrapped exactly at the end
    }
    return lines;
}

}  // namespace

TextLayout LayoutText(const FontAtlas& font, std::string_view utf8, const TextSettings& settings, Rect box) {
    TextLayout layout;
    const float size = settings.fontSize > 0 ? settings.fontSize : 0.0f;
    layout.scale = size / font.BaseSize();
    const std::vector<char32_t> text = DecodeUtf8(utf8);
    const bool wrap = settings.wrap && !settings.shrinkToFit;
    std::vector<Line> lines = BreakLines(font, text, layout.scale, wrap ? box.width : 0.0f);
    // Widths grow linearly with scale, so one division fits the widest line: 125 in a box of 100
    // multiplies the scale by 0.8. Breaking again gives the same ranges with their new widths.
    if (settings.shrinkToFit && box.width > 0) {
        float widest = 0;
        for (const Line& line : lines) widest = std::max(widest, line.width);
        if (widest > box.width) {
            layout.scale *= box.width / widest;
            lines = BreakLines(font, text, layout.scale, 0.0f);
        }
    }
    const float scale = layout.scale;
    layout.lineCount = static_cast<int>(lines.size());
    const float lineHeight = font.LineHeight() * scale * settings.lineSpacing;
    // Line spacing affects only the steps between lines. Two lines with ascent 42, descent -10, no
    // gap and spacing 1.5 take 52 + 78 = 130 at scale 1.
    const float blockHeight =
        lines.empty() ? 0.0f : (font.Ascent() - font.Descent()) * scale + lineHeight * (lines.size() - 1);

    // Relies on the enum's order, three columns per row: LowerCenter is 7, so column 1 and row 2.
    const int column = static_cast<int>(settings.alignment) % 3,
              row = static_cast<int>(settings.alignment) / 3;
    float top = box.y + box.height;  // upper
    // A block of 60 in a box from 0 to 100 has its top at 80; one taller than the box sticks out
    // equally above and below.
    if (row == 1) top = box.y + (box.height + blockHeight) / 2;
    if (row == 2) top = box.y + blockHeight;

    float minX = 0, maxX = 0;
    bool any = false;
    for (size_t n = 0; n < lines.size(); ++n) {
        const Line& line = lines[n];
        float x = box.x;
        if (column == 1) x = box.x + (box.width - line.width) / 2;
        if (column == 2) x = box.x + box.width - line.width;
        const float baseline = top - font.Ascent() * scale - lineHeight * n;
        if (!any || x < minX) minX = x;
        if (!any || x + line.width > maxX) maxX = x + line.width;
        any = true;
        for (size_t i = line.begin; i < line.end; ++i) {
            const GlyphInfo& g = font.Glyph(text[i]);
            // A glyph without a bitmap, such as a space, adds no quad but still moves the pen.
            if (g.width > 0 && g.height > 0) {
                GlyphQuad q;
                q.min = {x + g.left * scale, baseline + (g.top - g.height) * scale};
                q.max = {x + (g.left + g.width) * scale, baseline + g.top * scale};
                q.uvMin = {g.u0, g.v0};
                q.uvMax = {g.u1, g.v1};
                layout.quads.push_back(q);
            }
            x += g.advance * scale;
        }
    }
    layout.bounds = {minX, top - blockHeight, maxX - minX, blockHeight};
    return layout;
}

// The zero-width box also switches shrinkToFit off, so the result is the size at the full
// fontSize.
Vec2 MeasureText(const FontAtlas& font, std::string_view utf8, const TextSettings& settings) {
    TextSettings s = settings;
    s.wrap = false;
    s.alignment = TextAnchor::UpperLeft;
    TextLayout layout = LayoutText(font, utf8, s, {0, 0, 0, 0});
    return {layout.bounds.width, layout.bounds.height};
}

}  // namespace vindrel
