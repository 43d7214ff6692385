/*
 * Draws single glyphs from a TrueType font held in memory, using stb_truetype compiled privately
 * into this translation unit. Create checks the bytes and lets the library parse them; Has and
 * Draw then read the parsed stbtt_fontinfo. That info points into the byte string, so one object
 * owns both for the same lifetime.
 */
#include "engine/text/glyph_outlines.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_truetype.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace vindrel {

struct GlyphOutlines::Font {
    stbtt_fontinfo info;
};

GlyphOutlines::GlyphOutlines() = default;
GlyphOutlines::~GlyphOutlines() = default;

std::unique_ptr<GlyphOutlines> GlyphOutlines::Create(std::string fontBytes, std::string& error) {
    std::unique_ptr<GlyphOutlines> outlines(new GlyphOutlines());
    // Moved in before its address is taken: stb_truetype keeps this pointer instead of copying the
    // font.
    outlines->bytes_ = std::move(fontBytes);
    outlines->font_ = std::make_unique<Font>();
    const auto* data = reinterpret_cast<const unsigned char*>(outlines->bytes_.data());
    // stb_truetype trusts the table directory: check that it is in the file before asking it.
    if (outlines->bytes_.size() < 12 || stbtt_GetFontOffsetForIndex(data, 0) != 0) {
        error = "not a TrueType font";
        return nullptr;
    }
    const size_t tables = static_cast<size_t>(data[4]) << 8 | data[5];
    for (size_t i = 0; i < tables; ++i) {
        // The header takes 12 bytes and each table record 16, so record 2 starts at byte 44.
        const size_t at = 12 + 16 * i;
        if (at + 16 > outlines->bytes_.size()) {
            error = "the font's table directory is cut short";
            return nullptr;
        }
        auto u32 = [&](size_t p) {
            return static_cast<size_t>(data[p]) << 24 | static_cast<size_t>(data[p + 1]) << 16 |
                   static_cast<size_t>(data[p + 2]) << 8 | data[p + 3];
        };
        // A record holds the table's offset at byte 8 and its length at byte 12, both big-endian.
        if (u32(at + 8) + u32(at + 12) > outlines->bytes_.size()) {
            error = "a table of the font lies outside the file";
            return nullptr;
        }
    }
    if (!stbtt_InitFont(&outlines->font_->info, data, 0)) {
        error = "not a TrueType font";
        return nullptr;
    }
    return outlines;
}

bool GlyphOutlines::Has(char32_t codepoint) const {
    return stbtt_FindGlyphIndex(&font_->info, static_cast<int>(codepoint)) != 0;
}

GlyphField GlyphOutlines::Draw(char32_t codepoint, float emSize, int padding, int onEdge) const {
    GlyphField field;
    const int glyph = stbtt_FindGlyphIndex(&font_->info, static_cast<int>(codepoint));
    // Glyph 0 is the font's missing-character glyph, and a zero padding would divide by zero
    // below.
    if (glyph == 0 || padding <= 0) return field;
    const float scale = stbtt_ScaleForMappingEmToPixels(&font_->info, emSize);
    int w = 0, h = 0, xoff = 0, yoff = 0;
    // With padding 6 the value changes by 21.3 per pixel, so from an onEdge of 128 it reaches 0
    // six pixels outside the outline.
    unsigned char* sdf =
        stbtt_GetGlyphSDF(&font_->info, scale, glyph, padding, static_cast<unsigned char>(onEdge),
                          128.0f / static_cast<float>(padding), &w, &h, &xoff, &yoff);
    if (!sdf) return field;
    field.width = w;
    field.height = h;
    field.distance.assign(sdf, sdf + static_cast<size_t>(w) * h);
    stbtt_FreeSDF(sdf, nullptr);
    return field;
}

}  // namespace vindrel
