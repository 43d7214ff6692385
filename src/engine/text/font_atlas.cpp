/*
 * Loads a distance-field font atlas and hands out glyph metrics, drawing glyphs on demand when
 * only their outlines are shipped. Load takes a finished image, or a seed image plus outlines; in
 * the second case Glyph notes each undrawn character it is asked for, and DrawRequested later
 * draws those into the image and returns the rectangles that changed. A failed load gives the
 * placeholder atlas, whose one box stands for all text.
 */
#include "engine/text/font_atlas.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/log.h"
#include "engine/render/image_prefetch.h"
#include "engine/text/glyph_outlines.h"
#include "platform/read_file.h"

namespace vindrel {

namespace {

// The stand-in box drawn as a distance field: a stroked rectangle inside a square cell.
Bitmap BoxImage(int size, int padding) {
    // One byte per pixel in rgba, as channels is 1. For size 40 and padding 6 the square is 28
    // wide, and each pixel of distance changes the grey by 128 / 6, about 21.3.
    Bitmap img;
    img.width = img.height = size;
    img.channels = 1;
    img.rgba.assign(static_cast<size_t>(size) * size, 0);
    const float inner = static_cast<float>(size - 2 * padding), stroke = 3.0f, scale = 128.0f / padding;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float px = x + 0.5f - padding, py = y + 0.5f - padding;
            // Distance past the square on each axis, 0 between its sides; together they give the
            // true distance at the corners.
            float dx = std::max({-px, px - inner, 0.0f}), dy = std::max({-py, py - inner, 0.0f});
            float outside = std::sqrt(dx * dx + dy * dy);
            float inside = std::min({px, inner - px, py, inner - py});
            // Positive within the stroke, 0 on its edge, which becomes grey 128, and negative on
            // both sides. The centre is 14 px from the outline, so d is -12.5 and clamps to 0,
            // leaving the box hollow.
            float d = stroke / 2 - (outside > 0 ? outside : inside);
            img.rgba[static_cast<size_t>(y) * size + x] =
                static_cast<uint8_t>(std::clamp(128.0f + d * scale, 0.0f, 255.0f));
        }
    return img;
}

bool ReadWhole(const std::string& path, std::string& out) {
    return ReadFile(path, out);
}

// A file name the metrics give for a file beside them: no folders, nothing above.
bool PlainName(const std::string& name) {
    // Two dots are refused anywhere in the name, so "a..png" fails as well.
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

}  // namespace

FontAtlas FontAtlas::Placeholder() {
    FontAtlas atlas;
    atlas.placeholder_ = true;
    const int padding = 6, cell = 40;
    atlas.image_ = BoxImage(cell, padding);
    // The change of the sampled 0 to 1 value per atlas pixel: 128 / 6 / 255, about 0.084.
    atlas.distancePerPixel_ = 128.0f / padding / 255.0f;
    GlyphInfo box;
    box.u0 = box.v0 = 0;
    box.u1 = box.v1 = 1;
    box.width = box.height = static_cast<float>(cell);
    box.left = 4.0f - padding;                     // the stroked square starts 4 px after the pen
    box.top = static_cast<float>(cell - padding);  // and stands on the baseline
    // The 28 px square plus 4 px on each side: 36.
    box.advance = static_cast<float>(cell - 2 * padding + 8);
    box.box = true;
    atlas.box_ = box;
    return atlas;
}

FontAtlas FontAtlas::Load(const std::string& jsonPath, ImagePrefetch* prefetch) {
    // Every failure leaves through here, so a half-filled atlas never reaches the caller.
    auto fail = [&](const std::string& why) {
        LogError("font: " + jsonPath + ": " + why + "; text shows as boxes");
        return Placeholder();
    };
    std::string text;
    if (!ReadWhole(jsonPath, text)) return fail("cannot open the atlas metrics");
    nlohmann::json meta = nlohmann::json::parse(text, nullptr, false);
    if (meta.is_discarded() || !meta.is_object() || meta.value("format", "") != "vindrel-sdf-atlas-1")
        return fail("not an atlas metrics file");
    const std::filesystem::path folder = std::filesystem::path(jsonPath).parent_path();
    auto beside = [&](const std::string& name) { return (folder / name).string(); };
    // The rendered atlas where it is shipped; else its outlines, drawn glyph by glyph into the seed.
    auto imageName = meta.value("image", std::string());
    if (!PlainName(imageName)) return fail("bad atlas image name");
    std::string bytes, error;
    FontAtlas atlas;
    // A prefetched image is already decoded to one channel; bytes then stays empty and the PNG
    // step below is skipped.
    const bool decoded = prefetch && prefetch->Take(beside(imageName), atlas.image_, 1);
    // Outlines are tried only when the finished image cannot be read. From here on bytes holds the
    // seed's PNG, and imageName follows it so that a decode error names the right file.
    if (!decoded && !ReadWhole(beside(imageName), bytes)) {
        const auto outlinesName = meta.value("outlines", std::string());
        const auto seedName = meta.value("seedImage", std::string());
        std::string outlineBytes;
        if (!PlainName(outlinesName) || !PlainName(seedName) ||
            !ReadWhole(beside(outlinesName), outlineBytes) || !ReadWhole(beside(seedName), bytes))
            return fail("cannot open " + imageName);
        std::unique_ptr<GlyphOutlines> outlines = GlyphOutlines::Create(std::move(outlineBytes), error);
        if (!outlines) return fail(outlinesName + ": " + error);
        atlas.outlines_ = std::move(outlines);
        imageName = seedName;
    }
    // The grey level is the distance; kept as one channel, which the text material reads as alpha.
    if (!decoded &&
        !DecodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), atlas.image_, error, 1))
        return fail(imageName + ": " + error);
    const float W = static_cast<float>(atlas.image_.width), H = static_cast<float>(atlas.image_.height);
    atlas.baseSize_ = meta.value("size", 48.0f);
    // The defaults scale with the size: 48 gives an ascent of 40.8 and a descent of -9.6.
    atlas.ascent_ = meta.value("ascent", atlas.baseSize_ * 0.85f);
    atlas.descent_ = meta.value("descent", -atlas.baseSize_ * 0.2f);
    atlas.lineGap_ = meta.value("lineGap", 0.0f);
    atlas.distancePerPixel_ = meta.value("distanceScale", 21.33f) / 255.0f;
    atlas.padding_ = meta.value("padding", 6);
    atlas.onEdge_ = meta.value("onEdgeValue", 128);
    // These two steer the drawing of outlines, so a finished atlas is not refused for them.
    if (atlas.outlines_ && (atlas.padding_ <= 0 || atlas.onEdge_ < 0 || atlas.onEdge_ > 255))
        return fail("bad padding or edge value for drawing glyphs");
    // Glyph cells are in pixels of the baked image, so another size would shift every texture
    // coordinate.
    if (atlas.baseSize_ <= 0 || meta.value("width", 0) != atlas.image_.width ||
        meta.value("height", 0) != atlas.image_.height)
        return fail("metrics do not match the atlas image");
    const auto glyphs = meta.find("glyphs");
    if (glyphs == meta.end() || !glyphs->is_array()) return fail("no glyph list");
    bool haveBox = false;
    for (const auto& g : *glyphs) {
        // Eight numbers: code point, x, y, width, height, left, top and advance. Checking them all
        // first keeps the conversions below from throwing.
        if (!g.is_array() || g.size() != 8 ||
            !std::all_of(g.begin(), g.end(), [](const nlohmann::json& v) { return v.is_number(); }))
            return fail("malformed glyph entry");
        const int cp = g[0].get<int>();
        const float x = g[1].get<float>(), y = g[2].get<float>(), w = g[3].get<float>(),
                    h = g[4].get<float>();
        // Also keeps DrawRequested inside the image, as it writes to these cells without another
        // check.
        if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > W || y + h > H)
            return fail("glyph outside the atlas");
        GlyphInfo info;
        info.u0 = x / W;
        info.u1 = (x + w) / W;
        // Cells count from the top, texture coordinates from the bottom: y 10 and h 20 in an image
        // 100 high give v1 0.9 and v0 0.7.
        info.v1 = 1.0f - y / H;  // the image was flipped to bottom-up on load
        info.v0 = 1.0f - (y + h) / H;
        info.width = w;
        info.height = h;
        info.left = g[5].get<float>();
        // The file measures downwards from the baseline and GlyphInfo upwards, so -30 becomes 30.
        info.top = -g[6].get<float>();
        info.advance = g[7].get<float>();
        // Code point 0 is the box for characters the font lacks; negative ones are skipped.
        if (cp == 0) {
            info.box = true;
            atlas.box_ = info;
            haveBox = true;
        } else if (cp > 0) {
            atlas.glyphs_[static_cast<char32_t>(cp)] = info;
            // Cells without area, such as a space may have, need no drawing.
            if (atlas.outlines_ && w > 0 && h > 0)
                atlas.undrawn_[static_cast<char32_t>(cp)] = {int(x), int(y), int(w), int(h)};
        }
    }
    // Glyph returns the box for each unknown character, so an atlas cannot do without it.
    if (!haveBox) return fail("no box glyph");
    return atlas;
}

// Returns the metrics at once, even if the glyph is not drawn yet, so layout need not wait. The
// asked flag puts a character in the queue only once, however often it appears.
const GlyphInfo& FontAtlas::Glyph(char32_t codepoint) const {
    auto it = glyphs_.find(codepoint);
    if (it == glyphs_.end()) return box_;
    if (!undrawn_.empty()) {
        auto cell = undrawn_.find(codepoint);
        if (cell != undrawn_.end() && !cell->second.asked) {
            cell->second.asked = true;
            asked_.push_back(codepoint);
        }
    }
    return it->second;
}

// Draws what Glyph queued since the last call. Without outlines or requests it returns an empty
// list.
std::vector<IntRect> FontAtlas::DrawRequested() {
    std::vector<IntRect> changed;
    if (!outlines_ || asked_.empty()) return changed;
    const int W = image_.width, H = image_.height;
    for (char32_t cp : asked_) {
        auto cell = undrawn_.find(cp);
        if (cell == undrawn_.end()) continue;
        // Copied because the erase ends the iterator. Erasing before drawing means a glyph that
        // fails below is neither tried nor logged again.
        const Cell c = cell->second;
        undrawn_.erase(cell);
        const GlyphField field = outlines_->Draw(cp, baseSize_, padding_, onEdge_);
        if (field.width != c.w || field.height != c.h) {
            // Outlines from another bake than the metrics: keep the glyph blank rather than
            // draw over its neighbours.
            LogError(fmt::format("font: the outline of U+{:04X} is {}x{}, its atlas cell {}x{}; left blank",
                                 uint32_t(cp), field.width, field.height, c.w, c.h));
            continue;
        }
        for (int row = 0; row < c.h; ++row) {
            // Field rows run from the top; the atlas image is stored bottom-up.
            uint8_t* out = &image_.rgba[static_cast<size_t>(H - 1 - (c.y + row)) * W + c.x];
            const uint8_t* in = &field.distance[static_cast<size_t>(row) * c.w];
            std::copy(in, in + c.w, out);
        }
        // The same cell in bottom-up rows: with height 20 it starts at 100 - 30 = 70 and ends with
        // row 89.
        changed.push_back({c.x, H - (c.y + c.h), c.w, c.h});
    }
    asked_.clear();
    return changed;
}

}  // namespace vindrel
