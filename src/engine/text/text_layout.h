// Lays a label out in its rectangle: font size, the nine alignments of a text widget, line
// spacing, word wrap (at spaces for Latin script, between any two CJK characters, never
// before closing punctuation) and explicit newlines. Produces glyph quads in the label's
// local space (y up); text that does not fit overflows the rectangle rather than vanishing.
#pragma once
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/text/font_atlas.h"

namespace vindrel {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct TextSettings {
    float fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;  // off: lines break only at newlines
    float lineSpacing = 1.0f;
    // On: lines break only at newlines, and text wider than the rectangle is drawn at the
    // smaller size that fits its width (a counter that must stay on its plate).
    bool shrinkToFit = false;
};

struct GlyphQuad {
    Vec2 min, max;  // local space
    Vec2 uvMin, uvMax;
};

struct TextLayout {
    std::vector<GlyphQuad> quads;
    Rect bounds;  // of the laid-out lines (advance boxes), local space
    int lineCount = 0;
    float scale = 1;  // local units per atlas pixel
};

TextLayout LayoutText(const FontAtlas& font, std::string_view utf8, const TextSettings& settings, Rect box);
// Width and height the text needs at this size with no wrapping (preferred size of a label).
Vec2 MeasureText(const FontAtlas& font, std::string_view utf8, const TextSettings& settings);

}  // namespace vindrel
