// TrueType subsetting for the font baker; see ttf_subset.h.
#include "ttf_subset.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>

namespace font_baker {

namespace {

// Reads big-endian numbers. A read past the end yields 0 and clears ok for good, so a caller can
// parse straight through and test ok once. It holds a reference, so the string must outlive it.
struct Reader {
    const std::string& data;
    bool ok = true;
    uint32_t U8(size_t at) {
        if (at >= data.size()) return ok = false, 0;
        return static_cast<unsigned char>(data[at]);
    }
    uint32_t U16(size_t at) { return U8(at) << 8 | U8(at + 1); }
    uint32_t U32(size_t at) { return U16(at) << 16 | U16(at + 2); }
};

void Put16(std::string& s, uint32_t v) {
    s += static_cast<char>(v >> 8 & 0xFF);
    s += static_cast<char>(v & 0xFF);
}
void Put32(std::string& s, uint32_t v) {
    Put16(s, v >> 16);
    Put16(s, v & 0xFFFF);
}
// Overwrites two bytes already present, without a bounds check: at + 1 must lie inside the string.
void Set16(std::string& s, size_t at, uint32_t v) {
    s[at] = static_cast<char>(v >> 8 & 0xFF);
    s[at + 1] = static_cast<char>(v & 0xFF);
}
void Set32(std::string& s, size_t at, uint32_t v) {
    Set16(s, at, v >> 16);
    Set16(s, at + 2, v & 0xFFFF);
}

// A short last word is filled up with zeros, so a table sums the same with or without its padding.
// The bytes 01 02 03 04 05 give 0x01020304 + 0x05000000 = 0x06020304.
uint32_t Checksum(const std::string& table) {
    uint32_t sum = 0;
    for (size_t i = 0; i < table.size(); i += 4) {
        uint32_t word = 0;
        for (size_t k = 0; k < 4; ++k)
            word = word << 8 | (i + k < table.size() ? static_cast<unsigned char>(table[i + k]) : 0u);
        sum += word;
    }
    return sum;
}

// Composite glyph flags.
constexpr uint32_t ARGS_ARE_WORDS = 0x0001, HAS_SCALE = 0x0008, MORE_COMPONENTS = 0x0020,
                   HAS_XY_SCALE = 0x0040, HAS_2X2 = 0x0080, HAS_INSTRUCTIONS = 0x0100;

// Offsets of the component glyph ids of a composite glyph, or none.
std::vector<size_t> ComponentIdOffsets(const std::string& glyph) {
    std::vector<size_t> at;
    Reader r{glyph};
    // A negative contour count marks a composite; a glyph shorter than the 10-byte header, or
    // empty, has no components.
    if (glyph.size() < 10 || static_cast<int16_t>(r.U16(0)) >= 0) return at;
    size_t p = 10;
    uint32_t flags = MORE_COMPONENTS;
    while ((flags & MORE_COMPONENTS) && p + 4 <= glyph.size()) {
        flags = r.U16(p);
        at.push_back(p + 2);
        // A record is flags, id, two arguments as words or bytes, then an optional transform.
        // Flags 0x0029 (words, scale, more) take 4 + 4 + 2 = 10 bytes, so the record after the one
        // at 10 starts at 20.
        p += 4 + ((flags & ARGS_ARE_WORDS) ? 4 : 2);
        p += (flags & HAS_SCALE) ? 2 : (flags & HAS_XY_SCALE) ? 4 : (flags & HAS_2X2) ? 8 : 0;
    }
    return at;
}

// A simple glyph without its hinting instructions (composite glyphs keep theirs: they sit
// after the components and cost little).
std::string WithoutInstructions(const std::string& glyph) {
    Reader r{glyph};
    if (glyph.size() < 12) return glyph;
    const int contours = static_cast<int16_t>(r.U16(0));
    if (contours < 0) {
        std::string out = glyph;
        // Composite: clear the instructions flag of the last component and cut what follows.
        size_t p = 10, last = 0;
        uint32_t flags = MORE_COMPONENTS;
        while ((flags & MORE_COMPONENTS) && p + 4 <= glyph.size()) {
            flags = r.U16(p);
            last = p;
            p += 4 + ((flags & ARGS_ARE_WORDS) ? 4 : 2);
            p += (flags & HAS_SCALE) ? 2 : (flags & HAS_XY_SCALE) ? 4 : (flags & HAS_2X2) ? 8 : 0;
        }
        if (flags & HAS_INSTRUCTIONS) {
            // p now stands just past the last component, where the instruction count would begin.
            // Flag and bytes must go together, or a reader would look for a count that is gone.
            Set16(out, last, flags & ~HAS_INSTRUCTIONS);
            out.resize(std::min(p, out.size()));
        }
        return out;
    }
    const size_t lengthAt = 10 + 2 * static_cast<size_t>(contours);
    if (lengthAt + 2 > glyph.size()) return glyph;
    const size_t length = r.U16(lengthAt);
    if (lengthAt + 2 + length > glyph.size()) return glyph;
    std::string out = glyph.substr(0, lengthAt);
    // The length field itself stays, as 0, because the format expects it. With two contours it
    // sits at byte 14, so 30 instruction bytes vanish from 16 to 45 and the flags and coordinates
    // move up.
    Put16(out, 0);
    out += glyph.substr(lengthAt + 2 + length);
    return out;
}

}  // namespace

// Finds the tables, maps the characters to glyphs, renumbers those glyphs and their components,
// then writes new tables behind a new directory. Each failure returns before out is cleared, so
// out keeps its old contents when the result is false.
bool SubsetTrueType(const std::string& font, int faceOffset, const std::vector<int>& codepoints,
                    std::string& out, std::string& error) {
    Reader r{font};
    const size_t base = static_cast<size_t>(faceOffset);
    std::map<std::string, std::pair<size_t, size_t>> tables;  // tag -> offset, length
    const uint32_t count = r.U16(base + 4);
    for (uint32_t i = 0; i < count; ++i) {
        // A record holds tag, checksum, offset and length. The offsets count from the start of the
        // file even for a face in a collection, so base is not added to them.
        const size_t rec = base + 12 + 16 * i;
        std::string tag = font.substr(std::min(rec, font.size()), 4);
        tables[tag] = {r.U32(rec + 8), r.U32(rec + 12)};
    }
    // Must come before the lookups below, since tables[...] would quietly insert an empty entry
    // for a missing tag.
    for (const char* need : {"cmap", "glyf", "head", "hhea", "hmtx", "loca", "maxp"})
        if (!tables.count(need) || tables[need].first + tables[need].second > font.size()) {
            error = std::string("no usable '") + need + "' table (only TrueType outlines can be subset)";
            return false;
        }
    auto table = [&](const char* tag) { return font.substr(tables[tag].first, tables[tag].second); };
    const size_t head = tables["head"].first, hhea = tables["hhea"].first, hmtx = tables["hmtx"].first;
    const size_t loca = tables["loca"].first, glyf = tables["glyf"].first, cmap = tables["cmap"].first;
    const bool longLoca = r.U16(head + 50) != 0;
    const uint32_t glyphCount = r.U16(tables["maxp"].first + 4);
    const uint32_t metricCount = r.U16(hhea + 34);
    auto locaAt = [&](uint32_t g) -> size_t {
        // Short entries store half the byte offset: 150 means byte 300.
        return longLoca ? r.U32(loca + 4 * g) : 2 * r.U16(loca + 2 * g);
    };
    auto glyphData = [&](uint32_t g) -> std::string {
        // A glyph runs from its own loca entry to the next. Equal entries mean no outline; an
        // unknown id or offsets out of order or range also give an empty glyph, not an error.
        if (g + 1 > glyphCount) return {};
        const size_t a = locaAt(g), b = locaAt(g + 1);
        if (b < a || glyf + b > font.size()) return {};
        return font.substr(glyf + a, b - a);
    };

    // Unicode -> glyph from the first Unicode cmap of format 4 or 12.
    std::map<int, uint32_t> unicode;
    const uint32_t subtables = r.U16(cmap + 2);
    for (uint32_t i = 0; i < subtables && unicode.empty(); ++i) {
        const uint32_t platform = r.U16(cmap + 4 + 8 * i), encoding = r.U16(cmap + 6 + 8 * i);
        if (!(platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))) continue;
        const size_t sub = cmap + r.U32(cmap + 8 + 8 * i);
        const uint32_t format = r.U16(sub);
        for (int cp : codepoints) {
            uint32_t g = 0;
            const auto c = static_cast<uint32_t>(cp);
            if (format == 12) {
                const uint32_t groups = r.U32(sub + 12);
                for (uint32_t k = 0; k < groups && !g; ++k) {
                    const size_t at = sub + 16 + 12 * k;
                    const uint32_t first = r.U32(at), last = r.U32(at + 4);
                    if (c >= first && c <= last) g = r.U32(at + 8) + (c - first);
                }
            } else if (format == 4 && c <= 0xFFFF) {
                const uint32_t segments = r.U16(sub + 6) / 2;
                const size_t ends = sub + 14, starts = ends + 2 * segments + 2;
                const size_t deltas = starts + 2 * segments, ranges = deltas + 2 * segments;
                for (uint32_t k = 0; k < segments; ++k) {
                    // Segments are sorted by end code, so the first that ends at or after c is the
                    // only candidate; if it starts after c, the character has no glyph here.
                    if (c > r.U16(ends + 2 * k)) continue;
                    const uint32_t start = r.U16(starts + 2 * k);
                    if (c < start) break;
                    const uint32_t delta = r.U16(deltas + 2 * k), range = r.U16(ranges + 2 * k);
                    if (range == 0) {
                        // Deltas work modulo 65536, which lets them act as negative: 65 + 65507 =
                        // 65572 wraps to glyph 36.
                        g = (c + delta) & 0xFFFF;
                    } else {
                        // The range is a byte offset counted from its own place in the array,
                        // hence the start at ranges + 2 * k. A raw 0 means no glyph and must not
                        // get the delta.
                        const uint32_t raw = r.U16(ranges + 2 * k + range + 2 * (c - start));
                        g = raw ? (raw + delta) & 0xFFFF : 0;
                    }
                    break;
                }
            } else {
                break;
            }
            if (g && g < glyphCount) unicode[cp] = g;
        }
    }
    if (!r.ok) {
        error = "the font's tables are cut short";
        return false;
    }

    // New glyph order: .notdef, the characters' glyphs, then their components.
    std::vector<uint32_t> order{0};
    // order maps new ids to old ones, renumber old to new. Glyph 0 keeps its number because
    // .notdef must come first.
    std::map<uint32_t, uint32_t> renumber{{0, 0}};
    auto keep = [&](uint32_t g) {
        if (renumber.emplace(g, static_cast<uint32_t>(order.size())).second) order.push_back(g);
    };
    for (const auto& [cp, g] : unicode) keep(g);
    // Indexed, because keep may reallocate order. Components of components are reached too, and
    // the loop ends because a glyph is added only once.
    for (size_t i = 0; i < order.size(); ++i) {  // grows while components are found
        const std::string data = glyphData(order[i]);
        Reader gr{data};
        for (size_t at : ComponentIdOffsets(data)) keep(gr.U16(at));
    }

    std::string newGlyf, newLoca, newHmtx;
    for (uint32_t g : order) {
        std::string data = WithoutInstructions(glyphData(g));
        Reader gr{data};
        for (size_t at : ComponentIdOffsets(data)) Set16(data, at, renumber[gr.U16(at)]);
        while (data.size() % 4) data += '\0';
        Put32(newLoca, static_cast<uint32_t>(newGlyf.size()));
        newGlyf += data;
        const uint32_t m = std::min(g, metricCount - 1);
        Put16(newHmtx, r.U16(hmtx + 4 * m));  // advance (the last one repeats past the metric count)
        // Past the metric count only 2-byte side bearings are stored, after the 4-byte pairs. With
        // 100 metrics, glyph 103 takes its advance from entry 99 and its bearing from byte 4 * 100
        // + 2 * 3 = 406.
        Put16(newHmtx, g < metricCount ? r.U16(hmtx + 4 * g + 2)
                                       : r.U16(hmtx + 4 * metricCount + 2 * (g - metricCount)));
    }
    Put32(newLoca, static_cast<uint32_t>(newGlyf.size()));

    // cmap: one format 12 subtable (Windows, full Unicode), one group per character.
    std::string newCmap;
    Put16(newCmap, 0);
    Put16(newCmap, 1);
    Put16(newCmap, 3);
    Put16(newCmap, 10);
    Put32(newCmap, 12);
    Put16(newCmap, 12);
    Put16(newCmap, 0);
    Put32(newCmap, static_cast<uint32_t>(16 + 12 * unicode.size()));
    Put32(newCmap, 0);
    Put32(newCmap, static_cast<uint32_t>(unicode.size()));
    for (const auto& [cp, g] : unicode) {
        Put32(newCmap, static_cast<uint32_t>(cp));
        Put32(newCmap, static_cast<uint32_t>(cp));
        Put32(newCmap, renumber[g]);
    }

    std::string newHead = table("head"), newHhea = table("hhea"), newMaxp = table("maxp");
    if (newHead.size() < 54 || newHhea.size() < 36 || newMaxp.size() < 6) {
        error = "the font's head, hhea or maxp table is too short";
        return false;
    }
    Set32(newHead, 8, 0);   // checksum adjustment, set below
    Set16(newHead, 50, 1);  // long loca offsets
    // newHmtx holds a full pair for each glyph, so the metric count equals the glyph count.
    Set16(newHhea, 34, static_cast<uint32_t>(order.size()));
    Set16(newMaxp, 4, static_cast<uint32_t>(order.size()));

    const std::vector<std::pair<std::string, std::string*>> parts = {
        {"cmap", &newCmap}, {"glyf", &newGlyf}, {"head", &newHead}, {"hhea", &newHhea},
        {"hmtx", &newHmtx}, {"loca", &newLoca}, {"maxp", &newMaxp}};  // sorted by tag
    const uint32_t n = static_cast<uint32_t>(parts.size());
    // The largest power of two not above n feeds the directory's search fields: 7 tables give
    // power 4 and log2 2, so 64, 2 and 48 are written.
    uint32_t power = 1, log2 = 0;
    while (power * 2 <= n) power *= 2, ++log2;
    out.clear();
    Put32(out, 0x00010000);
    Put16(out, n);
    Put16(out, power * 16);
    Put16(out, log2);
    Put16(out, n * 16 - power * 16);
    // The data begins after the directory, at 12 + 16 * 7 = 124. That is a multiple of 4, so
    // padding body alone keeps each table aligned.
    size_t offset = 12 + 16 * n, headAt = 0;
    std::string body;
    for (const auto& [tag, data] : parts) {
        out += tag;
        Put32(out, Checksum(*data));
        Put32(out, static_cast<uint32_t>(offset + body.size()));
        Put32(out, static_cast<uint32_t>(data->size()));
        if (tag == "head") headAt = offset + body.size();
        body += *data;
        while (body.size() % 4) body += '\0';
    }
    out += body;
    // Checksum runs while the field is still 0; storing the difference then makes the finished
    // file sum to 0xB1B0AFBA. A later change to out would break that.
    Set32(out, headAt + 8, 0xB1B0AFBA - Checksum(out));
    return true;
}

}  // namespace font_baker
