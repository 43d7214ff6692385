// The UI font: a signed-distance glyph atlas baked at build time (tools/font_baker) and its
// metrics. Loading never fails: a missing or broken atlas logs an error and gives a stand-in
// atlas whose every glyph is a box, and characters that were not baked draw as that box.
//
// Where the rendered atlas image is not shipped but the baker's outlines and seed image are
// (the web), the atlas starts as the seed (only the box drawn) and draws each glyph into its
// baked place the first time Glyph() is asked for it: DrawRequested() then hands the changed
// rectangles to whoever holds the atlas texture. Text looks the same either way.
//
// Metrics are in pixels at the atlas' base size (the em size it was baked at); layout scales
// them by fontSize / BaseSize(). Glyph offsets are y-up from the pen on the baseline.
#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/bitmap.h"

namespace vindrel {

class GlyphOutlines;
class ImagePrefetch;

struct GlyphInfo {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // texture rectangle (v up), padding included
    float left = 0, top = 0;               // bitmap's top-left corner relative to the pen
    float width = 0, height = 0;           // bitmap size
    float advance = 0;
    bool box = false;  // the stand-in for a character not in the atlas
};

class FontAtlas {
  public:
    // Reads the JSON metrics and the PNG it names (beside it), or else its outlines and seed.
    // The PNG is taken from `prefetch` when it was decoded there (one channel).
    static FontAtlas Load(const std::string& jsonPath, ImagePrefetch* prefetch = nullptr);
    // The all-boxes stand-in.
    static FontAtlas Placeholder();

    // The glyph of a character (the box for one not baked); asks for it to be drawn when the
    // atlas draws its glyphs itself and has not drawn this one yet.
    const GlyphInfo& Glyph(char32_t codepoint) const;
    bool Has(char32_t codepoint) const { return glyphs_.count(codepoint) != 0; }
    bool IsPlaceholder() const { return placeholder_; }
    float BaseSize() const { return baseSize_; }
    float Ascent() const { return ascent_; }
    float Descent() const { return descent_; }  // negative: below the baseline
    float LineHeight() const { return ascent_ - descent_ + lineGap_; }
    // Normalised distance units per atlas pixel (what the text material's smoothing needs).
    float DistancePerPixel() const { return distancePerPixel_; }
    // One channel: the distance (uploaded as an alpha-only texture).
    const Bitmap& AtlasBitmap() const { return image_; }
    size_t GlyphCount() const { return glyphs_.size(); }
    // Glyphs drawn from outlines as they are used (else the whole atlas came as an image).
    bool DrawsOnUse() const { return outlines_ != nullptr; }
    // Draws the glyphs asked for since the last call into AtlasBitmap(); the rectangles that
    // changed (AtlasBitmap coordinates: row 0 at the bottom), to upload.
    std::vector<IntRect> DrawRequested();

  private:
    struct Cell {
        int x = 0, y = 0, w = 0, h = 0;  // in the baked atlas, rows from the top
        bool asked = false;
    };
    std::unordered_map<char32_t, GlyphInfo> glyphs_;
    // Drawing on use: the outlines, the places of the glyphs not drawn yet, those asked for.
    std::shared_ptr<const GlyphOutlines> outlines_;
    mutable std::unordered_map<char32_t, Cell> undrawn_;
    mutable std::vector<char32_t> asked_;
    int padding_ = 6, onEdge_ = 128;
    GlyphInfo box_;
    Bitmap image_;
    float baseSize_ = 48, ascent_ = 42, descent_ = -10, lineGap_ = 0;
    float distancePerPixel_ = 0.08f;
    bool placeholder_ = false;
};

}  // namespace vindrel
