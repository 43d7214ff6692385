// Data checks for one stage record (assets/stages/NNN/stage.json) and for the SVG art.
// They check the record against its own geometry: the answer line must lie well inside the
// answer area and satisfy the record's ranges, and the ranges must turn away a tap, a stroke
// of half or twice the length, a scribble over the picture and the line moved off the area.
// They do not run the line drawer or the judge; that is the stage validator's job.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vindrel::content {

// Validates stage records and SVG art as data, collecting readable problem lines instead of
// stopping at the first one. JSON readers return nothing for a malformed value, and CheckStage
// reports that and goes on; its geometric checks run only once line, area and all three ranges
// could be read. Those checks resample the answer line and test the samples against the union of
// the area polygons, in place and shifted sideways. Layer checks recurse through nested parts,
// sharing one list of ids per picture. All coordinates are picture units from 0 to 1000 on both
// axes.
constexpr double PICTURE_SIZE = 1000.0;
// Every sample of the answer line keeps this distance from the answer area's border,
// so a hand-drawn stroke may wander this far and still count.
constexpr double MIN_AREA_MARGIN = 20.0;
// A copy of the answer line moved this far across its main direction must miss the area.
constexpr double OFF_AREA_SHIFT = 150.0;
// A shifted answer line with this share of its samples or more still inside the area is reported,
// so exactly 0.8 already fails.
constexpr double CORRECT_RATE_BORDER = 0.8;
// A scribble over most of the picture is at least this wide or high.
constexpr double SCRIBBLE_SIZE = 800.0;

struct Point {
    double x = 0;
    double y = 0;
};
using Polygon = std::vector<Point>;

// Both ends belong to the range, which is why the checks on limits further down also refuse
// equality.
struct Range {
    double min = 0;
    double max = 0;
    bool IsInner(double v) const { return min <= v && v <= max; }
};

// Counts how many edges a ray from p towards greater x crosses; an odd count means inside. The
// last point joins back to the first, so polygons need no repeated closing point. For the square
// (0,0) to (10,10) and p = (5,5), only the edge at x = 10 is crossed, giving true.
inline bool InsidePolygon(const Polygon& poly, Point p) {
    bool inside = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Point& a = poly[i];
        const Point& b = poly[j];
        // One end must be above p and the other not. This skips horizontal edges, which would
        // divide by zero, and counts a vertex shared by two edges consistently.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// Overlapping polygons form one area here, since a point needs to be in just one of them. An empty
// list holds no point.
inline bool InsideAny(const std::vector<Polygon>& polys, Point p) {
    return std::any_of(polys.begin(), polys.end(),
                       [&](const Polygon& poly) { return InsidePolygon(poly, p); });
}

// True when p and a ring of points around it at radius r are all inside the union of polys.
inline bool InsideWithMargin(const std::vector<Polygon>& polys, Point p, double r) {
    if (!InsideAny(polys, p)) return false;
    constexpr int DIRECTIONS = 24;
    // The ring is tested every 15 degrees; at a radius of 20 neighbouring ring points are about
    // 5.2 units apart. Ring points may fall in a different polygon than p, so a seam between
    // overlapping polygons is no border.
    for (int k = 0; k < DIRECTIONS; ++k) {
        double a = 2.0 * M_PI * k / DIRECTIONS;
        if (!InsideAny(polys, {p.x + r * std::cos(a), p.y + r * std::sin(a)})) return false;
    }
    return true;
}

// Sums the straight segments; a line of fewer than two points has length 0.
inline double PathLength(const std::vector<Point>& line) {
    double d = 0;
    for (size_t i = 1; i < line.size(); ++i)
        d += std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y);
    return d;
}

// Points along the line every `step` units, ends included.
inline std::vector<Point> Resample(const std::vector<Point>& line, double step) {
    std::vector<Point> out;
    if (line.empty()) return out;
    out.push_back(line.front());
    for (size_t i = 1; i < line.size(); ++i) {
        Point a = line[i - 1];
        Point b = line[i];
        double len = std::hypot(b.x - a.x, b.y - a.y);
        // Rounding up keeps the spacing at or below `step` while each original corner stays a
        // sample: a segment of 12 with step 5 becomes 3 parts of 4. A segment of zero length still
        // adds its end point once. `step` must be positive.
        int n = std::max(1, static_cast<int>(std::ceil(len / step)));
        for (int k = 1; k <= n; ++k) out.push_back({a.x + (b.x - a.x) * k / n, a.y + (b.y - a.y) * k / n});
    }
    return out;
}

// Moves the samples rather than the polygons, and weighs each sample equally, so evenly spaced
// samples make the result close to a share of the line's length. No samples give 0, which also
// avoids dividing by zero.
inline double InsideFraction(const std::vector<Polygon>& polys, const std::vector<Point>& samples,
                             Point shift) {
    if (samples.empty()) return 0;
    size_t in = 0;
    for (Point p : samples) in += InsideAny(polys, {p.x + shift.x, p.y + shift.y}) ? 1 : 0;
    return static_cast<double>(in) / static_cast<double>(samples.size());
}

// The border counts as inside, so a rect covering the full 1000 by 1000 picture passes.
inline bool InPicture(Point p) {
    return p.x >= 0 && p.x <= PICTURE_SIZE && p.y >= 0 && p.y <= PICTURE_SIZE;
}

inline bool IsInkColor(const nlohmann::json& v) {
    if (!v.is_string()) return false;
    const std::string& s = v.get_ref<const std::string&>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    // The cast matters because isxdigit is undefined for negative values, which a plain char can
    // hold for non-ASCII bytes.
    return std::all_of(s.begin() + 1, s.end(),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

inline std::optional<Point> ReadPoint(const nlohmann::json& v) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return std::nullopt;
    return Point{v[0].get<double>(), v[1].get<double>()};
}

// One bad point rejects the whole list. An empty array is accepted and gives an empty list, so
// callers check the number of points they need.
inline std::optional<std::vector<Point>> ReadPoints(const nlohmann::json& v) {
    if (!v.is_array()) return std::nullopt;
    std::vector<Point> out;
    for (const auto& e : v) {
        auto p = ReadPoint(e);
        if (!p) return std::nullopt;
        out.push_back(*p);
    }
    return out;
}

// Checks only the shape; that min is not negative and not above max is left to CheckStage.
inline std::optional<Range> ReadRange(const nlohmann::json& v) {
    if (!v.is_object() || !v.contains("min") || !v.contains("max") || !v["min"].is_number() ||
        !v["max"].is_number())
        return std::nullopt;
    return Range{v["min"].get<double>(), v["max"].get<double>()};
}

// Used for messages only. Comparisons use the unrounded value, so a length of 199.96 is reported
// as 200.0 although it is below 200.
inline std::string Fmt(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// The empty test comes first because front and back need at least one character. Dashes may repeat
// inside the id, but not stand at either end.
inline bool IsLayerId(const nlohmann::json& v) {
    if (!v.is_string()) return false;
    const std::string& s = v.get_ref<const std::string&>();
    return !s.empty() && s.size() <= 40 && s.front() != '-' && s.back() != '-' &&
           std::all_of(s.begin(), s.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; });
}

// Judges the value and not the JSON type, so 3.0 passes just like 3.
inline bool IsWhole(const nlohmann::json& v) {
    return v.is_number() && v.get<double>() == std::floor(v.get<double>());
}

// Problems of one layer of `picture` and its parts; every id it uses is added to `ids`.
// `within` is the rect of the layer it is a part of (the patch under that layer must cover it).
inline void CheckLayer(const nlohmann::json& l, const std::string& where, int depth,
                       const std::vector<std::string>& clipNames, std::vector<std::string>& ids,
                       std::vector<std::string>& problems, const nlohmann::json& within = nullptr) {
    auto fail = [&](const std::string& s) { problems.push_back(where + ": " + s); };
    if (!l.is_object()) return fail("a layer must be an object");
    // A missing id reads as null and is refused here. Checking stops, since the later messages
    // name the layer by its id.
    if (!IsLayerId(l.value("id", nlohmann::json())))
        return fail("id must be 1 to 40 of a-z, 0-9 and inner dashes");
    const std::string id = l["id"].get<std::string>();
    if (std::count(ids.begin(), ids.end(), id)) fail("id \"" + id + "\" is used twice in the picture");
    // Recorded even when it is a duplicate. The same list goes down into the parts, so an id must
    // be unique across the picture's whole tree, not just among its siblings.
    ids.push_back(id);
    const auto rect = l.value("rect", nlohmann::json());
    if (!rect.is_array() || rect.size() != 4 || !std::all_of(rect.begin(), rect.end(), IsWhole)) {
        fail(id + ": rect must be [x, y, width, height] in whole picture pixels");
    } else {
        const double x = rect[0].get<double>(), y = rect[1].get<double>(), w = rect[2].get<double>(),
                     h = rect[3].get<double>();
        if (w < 1 || h < 1 || !InPicture({x, y}) || !InPicture({x + w, y + h}))
            fail(id + ": rect must have a size and lie inside the picture");
        // Applies to parts only, as a top layer gets null for `within`. With a layer rect of [100,
        // 100, 200, 200], a part at x = 250 with width 60 ends at 310, past the limit of 300, and
        // is reported.
        if (within.is_array() && (x < within[0].get<double>() || y < within[1].get<double>() ||
                                  x + w > within[0].get<double>() + within[2].get<double>() ||
                                  y + h > within[1].get<double>() + within[3].get<double>()))
            fail(id +
                 ": a part's rect must lie inside its layer's rect, which the patch under the layer covers");
    }
    if (l.contains("pivot")) {
        auto pivot = ReadPoint(l["pivot"]);
        if (!pivot || !InPicture(*pivot)) fail(id + ": pivot must be [x, y] inside the picture");
    }
    // Unlike pivot and offset, the clip is required: when absent it reads as null and fails the
    // string test.
    const auto clip = l.value("clip", nlohmann::json());
    if (!clip.is_string() ||
        std::find(clipNames.begin(), clipNames.end(), clip.get<std::string>()) == clipNames.end())
        fail(id + ": clip must be one of the face clips");
    if (l.contains("offset") && (depth > 0 || !l["offset"].is_number()))
        fail(id +
             (depth > 0 ? ": a part moves with its layer and takes no offset" : ": offset must be a number"));
    const auto parts = l.value("parts", nlohmann::json::array());
    // Top layers have depth 0, so parts may sit at depths 1, 2 and 3, and a layer at depth 3 may
    // hold none. Returning here also bounds the recursion.
    if (!parts.is_array() || (depth >= 3 && !parts.empty()))
        return fail(id + ": parts must be a list, at most three deep");
    // A malformed rect cannot be indexed as a limit for the parts, so they are then held to the
    // nearest enclosing rect that is well formed.
    const bool sized = rect.is_array() && rect.size() == 4 && std::all_of(rect.begin(), rect.end(), IsWhole);
    for (const auto& part : parts)
        CheckLayer(part, where, depth + 1, clipNames, ids, problems, sized ? rect : within);
}

// Problems of a record's optional "layers"; `clipNames` are the clips the game knows.
inline std::vector<std::string> CheckLayers(const nlohmann::json& j,
                                            const std::vector<std::string>& clipNames) {
    std::vector<std::string> problems;
    if (!j.contains("layers")) return problems;
    const auto& layers = j["layers"];
    if (!layers.is_object()) return {"layers must be {\"before\": [...], \"after\": [...]}"};
    for (const auto& [key, list] : layers.items()) {
        if (key != "before" && key != "after") {
            problems.push_back("layers." + key + ": only before and after pictures have layers");
            continue;
        }
        if (!list.is_array()) {
            problems.push_back("layers." + key + " must be a list");
            continue;
        }
        // A fresh list for each picture lets the same id appear in both before and after.
        std::vector<std::string> ids;
        for (size_t i = 0; i < list.size(); ++i)
            CheckLayer(list[i], "layers." + key + "[" + std::to_string(i) + "]", 0, clipNames, ids, problems);
    }
    return problems;
}

// A record's layer list of `picture` ("before" or "after"); empty when it has none.
inline nlohmann::json LayerList(const nlohmann::json& j, const char* picture) {
    // Hands back the stored value whatever its type; LayerRefs copes with one that is not a list.
    if (j.is_object() && j.contains("layers") && j["layers"].is_object() && j["layers"].contains(picture))
        return j["layers"][picture];
    return nlohmann::json::array();
}

// The layers of one picture's list, parts after their layer; `top` for the list's own.
struct LayerRef {
    std::string id;
    nlohmann::json rect;
    bool top = true;
};
// Walks depth first: layer a with parts b and c, followed by layer d, gives a, b, c, d with `top`
// set for a and d. A layer without a string id is skipped together with its parts, and a missing
// rect is kept as null, so unchecked records can be passed in.
inline void LayerRefs(const nlohmann::json& list, bool top, std::vector<LayerRef>& out) {
    if (!list.is_array()) return;
    for (const auto& l : list) {
        if (!l.is_object() || !l.value("id", nlohmann::json()).is_string()) continue;
        out.push_back({l["id"].get<std::string>(), l.value("rect", nlohmann::json()), top});
        LayerRefs(l.value("parts", nlohmann::json()), false, out);
    }
}

// Every problem of one stage record, as readable lines; empty when the record is sound.
// `folderId` is the id the record's folder name stands for.
inline std::vector<std::string> CheckStage(const nlohmann::json& j, int folderId) {
    std::vector<std::string> problems;
    auto fail = [&](const std::string& s) { problems.push_back(s); };
    if (!j.is_object()) return {"stage.json is not a JSON object"};

    if (!j.contains("id") || !j["id"].is_number_integer())
        fail("id missing or not an integer");
    else if (j["id"].get<int>() != folderId)
        fail("id " + std::to_string(j["id"].get<int>()) + " does not match its folder " +
             std::to_string(folderId));

    const auto caption = j.value("caption", nlohmann::json());
    // A caption that is not an object is reported once for each of the two keys.
    for (const char* key : {"before", "after"})
        if (!caption.is_object() || !caption.contains(key) || !caption[key].is_string() ||
            caption[key].get<std::string>().empty())
            fail(std::string("caption.") + key + " missing or empty");
    if (!j.contains("note") || !j["note"].is_string() || j["note"].get<std::string>().empty())
        fail("note missing or empty");
    if (!j.contains("inkColor") || !IsInkColor(j["inkColor"])) fail("inkColor is not #RRGGBB or #RRGGBBAA");
    if (!j.contains("eraser") || !j["eraser"].is_boolean()) fail("eraser missing or not a boolean");

    std::vector<Polygon> area;
    if (!j.contains("answerArea") || !j["answerArea"].is_array() || j["answerArea"].empty()) {
        fail("answerArea must be a non-empty list of polygons");
    } else {
        for (const auto& pv : j["answerArea"]) {
            auto poly = ReadPoints(pv);
            if (!poly || poly->size() < 3) {
                fail("answerArea holds a polygon that is not a list of at least 3 [x,y] points");
                continue;
            }
            for (Point p : *poly)
                if (!InPicture(p))
                    fail("answerArea point (" + Fmt(p.x) + ", " + Fmt(p.y) + ") outside the picture");
            // A polygon with points outside the picture is reported but kept, so the line can
            // still be checked against it. Only unreadable polygons are left out.
            area.push_back(*poly);
        }
    }

    std::vector<Point> line;
    // On failure `line` stays empty, which the check ahead of the geometry uses to stop.
    if (auto l = j.contains("answerLine") ? ReadPoints(j["answerLine"]) : std::nullopt; !l || l->size() < 2)
        fail("answerLine must be a list of at least 2 [x,y] points");
    else
        line = *l;
    for (Point p : line)
        if (!InPicture(p)) fail("answerLine point (" + Fmt(p.x) + ", " + Fmt(p.y) + ") outside the picture");

    std::optional<Range> ranges[3];
    const char* rangeNames[3] = {"distanceRange", "widthRange", "heightRange"};
    for (int i = 0; i < 3; ++i) {
        ranges[i] = j.contains(rangeNames[i]) ? ReadRange(j[rangeNames[i]]) : std::nullopt;
        if (!ranges[i])
            fail(std::string(rangeNames[i]) + " must be {\"min\": number, \"max\": number}");
        else if (ranges[i]->min < 0 || ranges[i]->min > ranges[i]->max)
            fail(std::string(rangeNames[i]) + " needs 0 <= min <= max");
    }

    if (j.contains("guide")) {
        const auto& g = j["guide"];
        // The object test has to come first, because value() throws on other JSON types.
        if (!g.is_object() || !g.value("x", nlohmann::json()).is_number() ||
            !g.value("y", nlohmann::json()).is_number() || !g.value("radius", nlohmann::json()).is_number()) {
            fail("guide must be {\"x\", \"y\", \"radius\"} numbers");
        } else {
            double x = g["x"].get<double>(), y = g["y"].get<double>(), r = g["radius"].get<double>();
            // Testing two opposite corners of the circle's bounding square is enough for an
            // upright square picture: x = 50 with radius 60 reaches -10 and fails.
            if (r <= 0 || !InPicture({x - r, y - r}) || !InPicture({x + r, y + r}))
                fail("guide circle must have a positive radius and lie inside the picture");
        }
    }

    // The rest needs a line, an area and all three ranges. Returning here reports the format
    // problems alone and keeps line[0] and the range dereferences below valid.
    if (line.size() < 2 || area.empty() || !ranges[0] || !ranges[1] || !ranges[2]) return problems;

    const double length = PathLength(line);
    double minX = line[0].x, maxX = minX, minY = line[0].y, maxY = minY;
    for (Point p : line) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    const double width = maxX - minX, height = maxY - minY;
    const Range& dist = *ranges[0];
    const Range& wr = *ranges[1];
    const Range& hr = *ranges[2];
    if (!dist.IsInner(length)) fail("answer line length " + Fmt(length) + " outside distanceRange");
    if (!wr.IsInner(width)) fail("answer line width " + Fmt(width) + " outside widthRange");
    if (!hr.IsInner(height)) fail("answer line height " + Fmt(height) + " outside heightRange");
    // For a line of length 400 the minimum must be above 200 and the maximum below 800. Equality
    // fails because a range includes its ends and would admit the half or double stroke.
    if (dist.min <= 0.5 * length)
        fail("distanceRange.min must exceed half the answer line length " + Fmt(length));
    if (dist.max >= 2.0 * length)
        fail("distanceRange.max must stay below twice the answer line length " + Fmt(length));
    // Both limits must hold, as a range that reaches 800 would accept a scribble of that size in
    // its direction.
    if (wr.max >= SCRIBBLE_SIZE || hr.max >= SCRIBBLE_SIZE)
        fail("widthRange/heightRange max must stay below " + Fmt(SCRIBBLE_SIZE) + " to turn away scribbles");

    const auto samples = Resample(line, 5.0);
    int outside = 0, tight = 0;
    for (Point p : samples) {
        // Each sample is counted at most once: those outside are not also reported as too close to
        // the border.
        if (!InsideAny(area, p))
            ++outside;
        else if (!InsideWithMargin(area, p, MIN_AREA_MARGIN))
            ++tight;
    }
    if (outside > 0)
        fail(std::to_string(outside) + " samples of the answer line lie outside the answer area");
    if (tight > 0)
        fail(std::to_string(tight) + " samples of the answer line lie closer than " + Fmt(MIN_AREA_MARGIN) +
             " to the answer area's border");

    // Moved across the line's main direction, the stroke must miss the area.
    const bool wide = width >= height;
    for (double s : {-OFF_AREA_SHIFT, OFF_AREA_SHIFT}) {
        Point shift = wide ? Point{0, s} : Point{s, 0};
        double f = InsideFraction(area, samples, shift);
        if (f >= CORRECT_RATE_BORDER)
            fail("answer line moved by (" + Fmt(shift.x) + ", " + Fmt(shift.y) + ") still has " +
                 Fmt(f * 100) + " % inside the answer area");
    }
    return problems;
}

inline std::optional<std::string> ReadText(const std::string& path) {
    // Binary mode keeps the bytes unchanged, which PngSize depends on because the PNG signature
    // contains line-ending bytes. A file that opens but is empty gives an empty string, not
    // nullopt.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Problems of one hand-written SVG: it must be self-contained, text-free art.
// `stageSize` requires the 1000x1000 picture frame of a stage picture.
inline std::vector<std::string> CheckSvg(const std::string& text, bool stageSize) {
    std::vector<std::string> problems;
    if (text.find("<svg") == std::string::npos) problems.push_back("no <svg> element");
    if (text.find("xmlns=\"http://www.w3.org/2000/svg\"") == std::string::npos)
        problems.push_back("missing the SVG namespace");
    // These are plain substring searches over the raw text, so a match inside an XML comment is
    // reported too.
    for (const char* bad :
         {"<image", "<text", "<tspan", "font-", "@font-face", "data:", "<foreignObject", "<script"})
        if (text.find(bad) != std::string::npos) problems.push_back(std::string("contains ") + bad);
    // Also finds xlink:href, which ends in the same text. The 6 is the length of the searched
    // string, so the character compared is the first of the target; "#" marks a reference within
    // the same file.
    for (size_t pos = text.find("href=\""); pos != std::string::npos; pos = text.find("href=\"", pos + 1))
        if (text.compare(pos + 6, 1, "#") != 0) problems.push_back("references something outside the file");
    if (stageSize && (text.find("viewBox=\"0 0 1000 1000\"") == std::string::npos ||
                      text.find("width=\"1000\"") == std::string::npos ||
                      text.find("height=\"1000\"") == std::string::npos))
        problems.push_back("a stage picture needs width=\"1000\" height=\"1000\" viewBox=\"0 0 1000 1000\"");
    // The leading space keeps attributes such as stroke-width from passing as the width.
    if (!stageSize &&
        (text.find(" width=\"") == std::string::npos || text.find(" height=\"") == std::string::npos))
        problems.push_back("UI art needs its own width and height");
    return problems;
}

// Width and height from a PNG's header, or nullopt when the file is not a PNG.
inline std::optional<std::pair<int, int>> PngSize(const std::string& path) {
    auto data = ReadText(path);
    static const char SIGNATURE[] = "\x89PNG\r\n\x1a\n";
    // The 24 bytes are the signature (8), the chunk length (4), the chunk name (4), then width and
    // height (4 each). The size test comes first so that every later offset exists.
    if (!data || data->size() < 24 || data->compare(0, 8, SIGNATURE, 8) != 0 ||
        data->compare(12, 4, "IHDR") != 0)
        return std::nullopt;
    auto be32 = [&](size_t at) {
        // PNG stores numbers with the highest byte first. Going through unsigned char prevents
        // sign extension of bytes above 127: 00 00 03 E8 gives 3 * 256 + 232 = 1000.
        return (static_cast<unsigned char>((*data)[at]) << 24) |
               (static_cast<unsigned char>((*data)[at + 1]) << 16) |
               (static_cast<unsigned char>((*data)[at + 2]) << 8) |
               static_cast<unsigned char>((*data)[at + 3]);
    };
    return std::make_pair(static_cast<int>(be32(16)), static_cast<int>(be32(20)));
}

}  // namespace vindrel::content
