// A TrueType subset for the font baker: the outlines of the baked characters only, as a small
// TrueType file that stb_truetype reads (cmap, glyf, head, hhea, hmtx, loca, maxp), so a
// target that ships outlines instead of the rendered atlas (the web) can draw each glyph's
// distance field the first time it shows it, exactly as the baker does.
//
// Composite glyphs keep their components (renumbered); hinting instructions are dropped
// (stb_truetype does not hint). Only TrueType outlines (glyf) are supported, not CFF.
#pragma once
#include <string>
#include <vector>

namespace font_baker {

// The font at `faceOffset` in `font` (a .ttf, or a face of a .ttc) cut down to `codepoints`
// (characters the font lacks are skipped). False with `error` set when the font cannot be
// read as TrueType.
bool SubsetTrueType(const std::string& font, int faceOffset, const std::vector<int>& codepoints,
                    std::string& out, std::string& error);

}  // namespace font_baker
