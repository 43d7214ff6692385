// Bakes the UI font atlas at build time: a signed-distance glyph atlas (one grey channel,
// PNG) and its metrics (JSON) for printable ASCII, the characters of a charset file and
// every non-ASCII character found in the scanned source and asset files. The output depends
// only on its inputs (sorted code points, fixed packing), so builds are reproducible.
//
// With --ttf and --seed it also writes what a target needs to draw the same atlas itself, glyph
// by glyph as it shows them (the web, where the rendered atlas would be most of the download):
// the outlines of the baked characters as a small TrueType file, and a seed image, the atlas
// with only the stand-in box drawn (the rest blank, so it compresses to almost nothing). The
// JSON names both ("outlines", "seedImage"); each glyph keeps its place in the atlas.
//
// usage: vindrel_font_baker --font F [--face N] --charset FILE --scan DIR... --png OUT --json OUT
//                           [--ttf OUT --seed OUT] [--size PX] [--padding PX] [--width PX]
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "ttf_subset.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

namespace fs = std::filesystem;

namespace {

constexpr int BOX_CODEPOINT = 0;  // the placeholder glyph drawn for anything not baked

struct Options {
    std::string font, charset, png, json, ttf, seed;
    std::vector<std::string> scan;
    int face = 0, size = 48, padding = 6, width = 1024;
};

struct Glyph {
    int codepoint;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    float advance = 0;
    std::vector<unsigned char> pixels;
    int x = 0, y = 0;
};

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Appends the code points of valid UTF-8 sequences; malformed bytes are skipped.
void DecodeUtf8(const std::string& s, std::set<int>& out, bool asciiToo) {
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            ++i;
            continue;
        }
        int cp = len == 1 ? c : c & (0x7F >> len);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (ok && (cp >= 0x80 || asciiToo)) out.insert(cp);
        i += ok ? len : 1;
    }
}

bool ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--font")
            o.font = next();
        else if (a == "--face")
            o.face = std::atoi(next().c_str());
        else if (a == "--charset")
            o.charset = next();
        else if (a == "--scan")
            o.scan.push_back(next());
        else if (a == "--png")
            o.png = next();
        else if (a == "--json")
            o.json = next();
        else if (a == "--ttf")
            o.ttf = next();
        else if (a == "--seed")
            o.seed = next();
        else if (a == "--size")
            o.size = std::atoi(next().c_str());
        else if (a == "--padding")
            o.padding = std::atoi(next().c_str());
        else if (a == "--width")
            o.width = std::atoi(next().c_str());
        else
            return false;
    }
    return !o.font.empty() && !o.png.empty() && !o.json.empty() && o.ttf.empty() == o.seed.empty() &&
           o.size > 4 && o.padding > 0 && o.width >= 64;
}

std::set<int> CollectCodepoints(const Options& o) {
    std::set<int> cps;
    for (int c = 32; c < 127; ++c) cps.insert(c);
    std::string text;
    if (!o.charset.empty()) {
        if (!ReadFile(o.charset, text)) {
            std::fprintf(stderr, "font_baker: cannot read charset %s\n", o.charset.c_str());
        } else {
            std::string kept;
            size_t start = 0;
            while (start < text.size()) {
                size_t end = text.find('\n', start);
                if (end == std::string::npos) end = text.size();
                if (text[start] != '#') kept += text.substr(start, end - start);
                start = end + 1;
            }
            DecodeUtf8(kept, cps, false);
        }
    }
    const std::set<std::string> exts = {".h", ".cpp", ".json", ".txt"};
    for (const std::string& dir : o.scan) {
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) continue;
        for (auto it = fs::recursive_directory_iterator(dir, ec); it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            if (ec) break;
            if (!it->is_regular_file() || !exts.count(it->path().extension().string())) continue;
            if (ReadFile(it->path().string(), text)) DecodeUtf8(text, cps, false);
        }
    }
    // Control and invisible characters have no glyph to bake.
    for (int cp : {0xFE0F, 0x200B, 0x200D, 0xFEFF}) cps.erase(cp);
    return cps;
}

// A hollow rectangle as a distance field: the stand-in glyph for characters not baked.
Glyph MakeBox(const Options& o, float ascent) {
    Glyph g{BOX_CODEPOINT};
    const float pad = static_cast<float>(o.padding);
    const float bw = o.size * 0.55f, bh = ascent * 0.8f, stroke = std::max(2.0f, o.size / 16.0f);
    g.w = static_cast<int>(std::ceil(bw + 2 * pad));
    g.h = static_cast<int>(std::ceil(bh + 2 * pad));
    g.xoff = static_cast<int>(o.size * 0.08f) - o.padding;
    g.yoff = -static_cast<int>(bh) - o.padding;
    g.advance = bw + o.size * 0.16f;
    g.pixels.resize(static_cast<size_t>(g.w) * g.h);
    const float scale = 128.0f / pad;
    for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x) {
            float px = x + 0.5f - pad, py = y + 0.5f - pad;
            // Distance to the rectangle's outline, then to the stroke around it.
            float dx = std::max(std::max(-px, px - bw), 0.0f), dy = std::max(std::max(-py, py - bh), 0.0f);
            float outside = std::sqrt(dx * dx + dy * dy);
            float inside = std::min(std::min(px, bw - px), std::min(py, bh - py));
            float toLine = outside > 0 ? outside : inside;
            float d = stroke / 2 - toLine;  // > 0 on the stroke
            g.pixels[static_cast<size_t>(y) * g.w + x] =
                static_cast<unsigned char>(std::clamp(128.0f + d * scale, 0.0f, 255.0f));
        }
    return g;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseArgs(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: vindrel_font_baker --font F [--face N] --charset FILE --scan DIR... --png OUT "
                     "--json OUT [--ttf OUT --seed OUT] [--size PX] [--padding PX] [--width PX]\n");
        return 2;
    }
    std::string fontData;
    if (!ReadFile(o.font, fontData)) {
        std::fprintf(stderr, "font_baker: cannot read font %s (install fonts-wqy-microhei)\n",
                     o.font.c_str());
        return 1;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(fontData.data());
    stbtt_fontinfo font;
    int offset = stbtt_GetFontOffsetForIndex(bytes, o.face);
    if (offset < 0 || !stbtt_InitFont(&font, bytes, offset)) {
        std::fprintf(stderr, "font_baker: %s is not a font this baker can read\n", o.font.c_str());
        return 1;
    }
    const float scale = stbtt_ScaleForMappingEmToPixels(&font, static_cast<float>(o.size));
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &lineGap);

    // The SDF pass takes seconds; when the inputs that shape the atlas are unchanged (every
    // source edit triggers this rule), keep the previous output and only refresh its time.
    const std::set<int> wanted = CollectCodepoints(o);
    std::string key = o.font + "|" + std::to_string(o.face) + "|" + std::to_string(o.size) + "|" +
                      std::to_string(o.padding) + "|" + std::to_string(o.width) + "|" +
                      std::to_string(fontData.size()) + "|" + o.ttf + "|" + o.seed + "|";
    for (int cp : wanted) key += std::to_string(cp) + ",";
    const std::string inputKey = std::to_string(std::hash<std::string>{}(key));
    std::string previous;
    const bool outputsThere =
        fs::exists(o.png) && (o.ttf.empty() || (fs::exists(o.ttf) && fs::exists(o.seed)));
    if (ReadFile(o.json, previous) && outputsThere) {
        nlohmann::json old = nlohmann::json::parse(previous, nullptr, false);
        if (!old.is_discarded() && old.value("inputKey", "") == inputKey) {
            const auto now = fs::file_time_type::clock::now();
            std::error_code ec;
            for (const std::string& f : {o.png, o.json, o.ttf, o.seed})
                if (!f.empty()) fs::last_write_time(f, now, ec);
            std::printf("font_baker: characters unchanged, atlas kept\n");
            return 0;
        }
    }

    std::vector<Glyph> glyphs;
    glyphs.push_back(MakeBox(o, ascent * scale));
    std::vector<int> missing;
    for (int cp : wanted) {
        if (!stbtt_FindGlyphIndex(&font, cp)) {
            missing.push_back(cp);
            continue;
        }
        Glyph g{cp};
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&font, cp, &adv, &lsb);
        g.advance = adv * scale;
        unsigned char* sdf = stbtt_GetCodepointSDF(&font, scale, cp, o.padding, 128, 128.0f / o.padding, &g.w,
                                                   &g.h, &g.xoff, &g.yoff);
        if (sdf) {
            g.pixels.assign(sdf, sdf + static_cast<size_t>(g.w) * g.h);
            stbtt_FreeSDF(sdf, nullptr);
        } else {
            g.w = g.h = 0;
        }
        glyphs.push_back(std::move(g));
    }

    // Shelf packing, tallest first (ties by code point, so the layout is reproducible).
    std::vector<Glyph*> order;
    for (Glyph& g : glyphs) order.push_back(&g);
    std::sort(order.begin(), order.end(), [](const Glyph* a, const Glyph* b) {
        return a->h != b->h ? a->h > b->h : a->codepoint < b->codepoint;
    });
    int x = 1, y = 1, shelf = 0;
    for (Glyph* g : order) {
        if (g->w == 0) continue;
        if (x + g->w + 1 > o.width) {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        g->x = x;
        g->y = y;
        x += g->w + 1;
        shelf = std::max(shelf, g->h);
    }
    const int height = (y + shelf + 1 + 3) / 4 * 4;
    std::vector<unsigned char> atlas(static_cast<size_t>(o.width) * height, 0);
    for (const Glyph& g : glyphs)
        for (int row = 0; row < g.h; ++row)
            std::copy_n(g.pixels.data() + static_cast<size_t>(row) * g.w, g.w,
                        atlas.data() + static_cast<size_t>(g.y + row) * o.width + g.x);

    fs::create_directories(fs::path(o.png).parent_path());
    if (!stbi_write_png(o.png.c_str(), o.width, height, 1, atlas.data(), o.width)) {
        std::fprintf(stderr, "font_baker: cannot write %s\n", o.png.c_str());
        return 1;
    }
    if (!o.ttf.empty()) {
        std::vector<int> baked;
        for (const Glyph& g : glyphs)
            if (g.codepoint != BOX_CODEPOINT) baked.push_back(g.codepoint);
        std::string subset, error;
        if (!font_baker::SubsetTrueType(fontData, offset, baked, subset, error)) {
            std::fprintf(stderr, "font_baker: cannot cut %s down to the baked characters: %s\n",
                         o.font.c_str(), error.c_str());
            return 1;
        }
        std::ofstream ttf(o.ttf, std::ios::binary);
        ttf << subset;
        // The seed: the box alone, where the full atlas has it.
        std::vector<unsigned char> seed(static_cast<size_t>(o.width) * height, 0);
        const Glyph& box = glyphs.front();
        for (int row = 0; row < box.h; ++row)
            std::copy_n(box.pixels.data() + static_cast<size_t>(row) * box.w, box.w,
                        seed.data() + static_cast<size_t>(box.y + row) * o.width + box.x);
        if (!ttf || !stbi_write_png(o.seed.c_str(), o.width, height, 1, seed.data(), o.width)) {
            std::fprintf(stderr, "font_baker: cannot write %s or %s\n", o.ttf.c_str(), o.seed.c_str());
            return 1;
        }
    }
    nlohmann::json glyphList = nlohmann::json::array();
    for (const Glyph& g : glyphs)
        glyphList.push_back(
            {g.codepoint, g.x, g.y, g.w, g.h, g.xoff, g.yoff, std::round(g.advance * 100) / 100});
    nlohmann::json meta = {
        {"format", "vindrel-sdf-atlas-1"},
        {"inputKey", inputKey},
        {"size", o.size},
        {"padding", o.padding},
        {"distanceScale", 128.0 / o.padding},  // grey levels per pixel of distance
        {"ascent", std::round(ascent * scale * 100) / 100},
        {"descent", std::round(descent * scale * 100) / 100},
        {"lineGap", std::round(lineGap * scale * 100) / 100},
        {"width", o.width},
        {"height", height},
        {"image", fs::path(o.png).filename().string()},
        {"onEdgeValue", 128},  // the grey level on a glyph's outline
        {"glyphFields", {"codepoint", "x", "y", "w", "h", "xoff", "yoff", "advance"}},
        {"glyphs", glyphList},
    };
    if (!o.ttf.empty()) {
        meta["outlines"] = fs::path(o.ttf).filename().string();
        meta["seedImage"] = fs::path(o.seed).filename().string();
    }
    std::ofstream out(o.json, std::ios::binary);
    out << meta.dump(1) << "\n";
    if (!out) {
        std::fprintf(stderr, "font_baker: cannot write %s\n", o.json.c_str());
        return 1;
    }
    if (!missing.empty()) {
        std::string list;
        for (int cp : missing) {
            char buf[16];
            std::snprintf(buf, sizeof buf, " U+%04X", cp);
            list += buf;
        }
        std::printf("font_baker: %zu characters not in the font, drawn as boxes:%s\n", missing.size(),
                    list.c_str());
    }
    std::printf("font_baker: %zu glyphs, atlas %dx%d\n", glyphs.size() - 1, o.width, height);
    return 0;
}
