// Glyph outlines for a font atlas that is drawn as it is used: a TrueType file (the font
// baker's subset of the baked characters) from which one glyph's signed-distance bitmap is
// drawn at a time, with the baker's own settings, so each glyph comes out as the baked atlas
// has it. The web ships these outlines instead of the rendered atlas (a tenth of its size).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vindrel {

struct GlyphField {
    int width = 0, height = 0;
    std::vector<uint8_t> distance;  // one byte per pixel, rows top first
};

class GlyphOutlines {
  public:
    // Null, with `error` set, when `fontBytes` is not a TrueType font.
    static std::unique_ptr<GlyphOutlines> Create(std::string fontBytes, std::string& error);
    ~GlyphOutlines();
    GlyphOutlines(const GlyphOutlines&) = delete;
    GlyphOutlines& operator=(const GlyphOutlines&) = delete;

    bool Has(char32_t codepoint) const;
    // The distance field of a glyph at `emSize` pixels: `padding` pixels around the outline,
    // `onEdge` the value on the outline, rising by 128 / padding per pixel inwards. Empty for a
    // character the font lacks or a glyph without outline (a space).
    GlyphField Draw(char32_t codepoint, float emSize, int padding, int onEdge) const;

  private:
    GlyphOutlines();
    struct Font;
    std::string bytes_;
    std::unique_ptr<Font> font_;
};

}  // namespace vindrel
