/*
 * Turns the JSON stage files into checked records and maps level numbers to stage ids.
 * LoadStageCatalog takes the ids from the index, then reads and parses the record of each; the
 * small Parse helpers report failure by returning false. Errors come in two grades: a bad field
 * rejects the whole record with a reason, while a bad layer is logged and dropped, so the picture
 * still shows. The path functions build file names from the same stage and layer ids, so those
 * must be unique and fit for a file name. StageIdForLevel keeps no state: the level and the two
 * lists alone fix its answer.
 */
#include "game/stage/stage_catalog.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "game/stage/face_clips.h"
#include "platform/read_file.h"

namespace vindrel {

namespace {

using nlohmann::json;

// What a JSON value is, for the reports.
std::string Kind(const json& j) {
    switch (j.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a boolean";
        case json::value_t::string:
            return "a text";
        case json::value_t::array:
            return "a list";
        case json::value_t::object:
            return "an object";
        default:
            return "the number " + j.dump();
    }
}

// A number a float holds (a larger one would not convert).
bool ParseNumber(const json& j, float& out) {
    if (!j.is_number()) return false;
    const double v = j.get<double>();
    // The bound lies far inside the range of a float, so the cast below cannot overflow.
    if (!std::isfinite(v) || std::abs(v) > 1e9) return false;
    out = float(v);
    return true;
}

// May leave out.x written when it fails: [3, "a"] sets x to 3 and then returns false. Callers must
// drop the point in that case.
bool ParsePoint(const json& j, Vec2& out) {
    return j.is_array() && j.size() == 2 && ParseNumber(j[0], out.x) && ParseNumber(j[1], out.y);
}

// A stage id: it names the stage's folder, so a larger one must not wrap round to another stage
// (4294967297 is not stage 1).
bool ParseStageId(const json& j, int& out) {
    if (!j.is_number_integer()) return false;
    // The parser stores a whole number without a minus sign as unsigned, and a negative one as
    // signed. Each is compared in its own type, since a huge unsigned value read as int64_t could
    // turn negative. A value written 1.0 is a float and has already been refused.
    if (j.is_number_unsigned() ? j.get<uint64_t>() < 1 || j.get<uint64_t>() > uint64_t(INT32_MAX)
                               : j.get<int64_t>() < 1 || j.get<int64_t>() > INT32_MAX)
        return false;
    out = int(j.get<int64_t>());
    return true;
}

// The "id" of a layer as written, for messages about a value that may not be an object.
std::string LayerName(const json& j) {
    return j.is_object() && j.contains("id") ? j["id"].dump() : "\"?\"";
}

// Appends to `out` without clearing it, and on failure leaves the points read before the bad one.
// An empty list succeeds, so callers check the least number of points themselves.
bool ParsePoints(const json& j, std::vector<Vec2>& out) {
    if (!j.is_array()) return false;
    for (const json& p : j) {
        Vec2 v;
        if (!ParsePoint(p, v)) return false;
        out.push_back(v);
    }
    return true;
}

// Both ends are required; min equal to max is a valid range of one value.
bool ParseRange(const json& j, StageRecord::Range& out) {
    return j.is_object() && j.contains("min") && j.contains("max") && ParseNumber(j["min"], out.min) &&
           ParseNumber(j["max"], out.max) && out.min <= out.max;
}

// An optional text field of `j` (an object); false when it is there and is not a text.
bool OptionalText(const json& j, const char* key, std::string& out) {
    // A missing key leaves `out` as it was, but a key that is present with null is refused like
    // any other value that is not a text.
    if (!j.contains(key)) return true;
    if (!j[key].is_string()) return false;
    out = j[key].get<std::string>();
    return true;
}

bool ParseLayerId(const json& j, std::string& out) {
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    // It names files and a CSS selector of the bake: letters, digits and inner dashes only.
    if (out.empty() || out.size() > 40 || out.front() == '-' || out.back() == '-') return false;
    // Underscores must stay out: an id "eye_under" would give its sprite the same file name as the
    // patch LayerUnderPath builds for "eye".
    return std::all_of(out.begin(), out.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; });
}

// The far edges count as inside, so a rect that ends exactly at 1000 fits.
bool InPicture(Vec2 p) {
    return p.x >= 0 && p.y >= 0 && p.x <= PICTURE_SIZE && p.y <= PICTURE_SIZE;
}

// One layer and its parts; a reason when it is not usable. Parts nest at most a few deep.
bool ParseLayer(const json& j, int depth, StageRecord::Layer& out, std::string& error) {
    StageRecord::Layer layer;
    // The object check must come first, because value() throws on anything else. A missing id
    // becomes null, which ParseLayerId refuses.
    if (!j.is_object() || !ParseLayerId(j.value("id", json()), layer.id)) {
        error = "id must be 1 to 40 of a-z, 0-9 and inner dashes";
        return false;
    }
    const json rect = j.value("rect", json());
    Vec2 corner, size;
    // The size is tested as well as both corners: [900, 0, 200, 50] starts inside but ends at x =
    // 1100 and is refused, and a side below one pixel fails too.
    if (!rect.is_array() || rect.size() != 4 || !ParsePoint({rect[0], rect[1]}, corner) ||
        !ParsePoint({rect[2], rect[3]}, size) || size.x < 1 || size.y < 1 || !InPicture(corner) ||
        !InPicture(corner + size)) {
        error = "rect must be [x, y, width, height] inside the picture";
        return false;
    }
    layer.rect = {corner.x, corner.y, size.x, size.y};
    // The centre is the default pivot: rect [100, 200, 50, 80] gives (125, 240) unless the file
    // names another. A given pivot need not lie in the rect, just in the picture.
    layer.pivot = layer.rect.center();
    if (j.contains("pivot") && (!ParsePoint(j["pivot"], layer.pivot) || !InPicture(layer.pivot))) {
        error = "pivot must be [x, y] inside the picture";
        return false;
    }
    const json clip = j.value("clip", json());
    const auto& names = FaceClipNames();
    if (!clip.is_string() || std::find(names.begin(), names.end(), clip.get<std::string>()) == names.end()) {
        error = "clip must be one of " + fmt::format("{}", fmt::join(names, ", "));
        return false;
    }
    layer.clip = clip.get<std::string>();
    if (!ParseNumber(j.value("offset", json(0)), layer.offset)) {
        error = "offset must be a number of seconds";
        return false;
    }
    const json parts = j.value("parts", json::array());
    // A top-level layer has depth 0, so parts may sit at depths 1, 2 and 3. A layer at depth 3 may
    // still carry an empty list. This also bounds the recursion, whatever the file holds.
    if (!parts.is_array() || (depth >= 3 && !parts.empty())) {
        error = "parts must be a list of layers, at most three deep";
        return false;
    }
    for (const json& p : parts) {
        StageRecord::Layer part;
        if (!ParseLayer(p, depth + 1, part, error)) {
            // Each level puts its own name in front, so a fault deep down reads as a path, such
            // as: part "eye": part "lid": clip must be one of ... One bad part rejects the whole
            // layer above it.
            error = "part " + LayerName(p) + ": " + error;
            return false;
        }
        layer.parts.push_back(std::move(part));
    }
    out = std::move(layer);
    return true;
}

// Lists the layer's own id before those of its parts, depth first.
void CollectIds(const StageRecord::Layer& layer, std::vector<std::string>& ids) {
    ids.push_back(layer.id);
    for (const StageRecord::Layer& part : layer.parts) CollectIds(part, ids);
}

// The layers of one picture; the bad ones are logged and left out.
std::vector<StageRecord::Layer> ParseLayers(const json& j, int id, const char* picture,
                                            std::vector<std::string>* problems) {
    std::vector<StageRecord::Layer> layers;
    // Null stands for a missing list as well, and neither is reported as a problem.
    if (j.is_null()) return layers;
    const std::string where = fmt::format("stages: stage {:03d}: {} layers", id, picture);
    if (!j.is_array()) {
        LogWarning(where + " must be a list; the picture plays without layers");
        if (problems) problems->push_back(std::string(picture) + " layers must be a list, not " + Kind(j));
        return layers;
    }
    std::vector<std::string> ids;  // each names its own sprite
    for (size_t i = 0; i < j.size(); ++i) {
        StageRecord::Layer layer;
        std::string error;
        if (ParseLayer(j[i], 0, layer, error)) {
            std::vector<std::string> own;
            CollectIds(layer, own);
            // Looks for a repeat both inside this layer's own tree and among the layers already
            // kept. The first user of an id wins, and a later layer is dropped with all its parts.
            // Ids of dropped layers are not recorded, so a following layer may still use them.
            const bool repeated = std::any_of(own.begin(), own.end(), [&](const std::string& o) {
                return std::count(own.begin(), own.end(), o) > 1 || std::count(ids.begin(), ids.end(), o) > 0;
            });
            if (!repeated) {
                ids.insert(ids.end(), own.begin(), own.end());
                layers.push_back(std::move(layer));
                continue;
            }
            error = "an id is used twice in the picture";
        }
        LogWarning(fmt::format("{} #{} ({}): {}; left out", where, i + 1, LayerName(j[i]), error));
        if (problems)
            problems->push_back(fmt::format("{} layer #{} ({}): {}", picture, i + 1, LayerName(j[i]), error));
    }
    return layers;
}

}  // namespace

std::string LayerSpritePath(int stageId, std::string_view picture, const std::string& layerId) {
    // The stage number is padded to three digits but not cut: stage 7 gives
    // stages/007/layers/before_eye.png, and stage 1234 uses the folder 1234.
    return fmt::format("stages/{:03d}/layers/{}_{}.png", stageId, picture, layerId);
}

std::string LayerUnderPath(int stageId, std::string_view picture, const std::string& layerId) {
    return fmt::format("stages/{:03d}/layers/{}_{}_under.png", stageId, picture, layerId);
}

std::vector<std::string> StagePictureFiles(const StageRecord& record) {
    const std::string folder = fmt::format("stages/{:03d}/", record.id);
    std::vector<std::string> files{folder + "before.png", folder + "after.png"};
    if (record.eraser) files.push_back(folder + "reveal.png");
    for (const char* picture : {"before", "after"}) {
        std::vector<std::string> ids;
        for (const StageRecord::Layer& layer : picture[0] == 'b' ? record.layersBefore : record.layersAfter) {
            // The patch is listed once per top-level layer, while every id in the layer's tree has
            // a sprite.
            files.push_back(LayerUnderPath(record.id, picture, layer.id));
            ids.clear();
            CollectIds(layer, ids);
            for (const std::string& id : ids) files.push_back(LayerSpritePath(record.id, picture, id));
        }
    }
    return files;
}

bool ParseHexColor(const std::string& text, Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    unsigned value = 0;
    for (size_t i = 1; i < text.size(); ++i) {
        char c = text[i];
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
        if (digit < 0) return false;
        value = value * 16 + unsigned(digit);
    }
    // Six digits get an opaque alpha appended: "#FF8000" becomes 0xFF8000 and then 0xFF8000FF.
    // Eight digits fill the 32 bits exactly, which is why the length is checked before the loop.
    if (text.size() == 7) value = value << 8 | 0xFF;
    out = Color::FromRgba(value);
    return true;
}

bool ParseStageRecord(const std::string& text, StageRecord& out, std::string& error,
                      std::vector<std::string>* layerProblems) {
    // With exceptions turned off, broken text gives a discarded value instead of throwing.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return false;
    }
    // Returns false so that a check can report and leave in one statement. It looks the field up
    // at the top level of the record, so nested fields such as caption.before and guide.radius
    // write their own message.
    auto fail = [&](const std::string& field, const std::string& expected) {
        error = field + " must be " + expected + " (it is " +
                (j.contains(field) ? Kind(j[field]) : "missing") + ")";
        return false;
    };
    // Filled apart from `out`, which is assigned at the very end, so a rejected record leaves the
    // caller's value untouched.
    StageRecord r;
    if (!ParseStageId(j.value("id", json()), r.id)) return fail("id", "a whole number from 1 to 2147483647");
    if (j.contains("caption")) {
        const json& caption = j["caption"];
        if (!caption.is_object()) return fail("caption", "{\"before\": text, \"after\": text}");
        if (!OptionalText(caption, "before", r.captionBefore)) {
            error = "caption.before must be a text (it is " + Kind(caption["before"]) + ")";
            return false;
        }
        if (!OptionalText(caption, "after", r.captionAfter)) {
            error = "caption.after must be a text (it is " + Kind(caption["after"]) + ")";
            return false;
        }
    }
    if (!OptionalText(j, "note", r.note)) return fail("note", "a text");
    if (!j.contains("answerArea") || !j["answerArea"].is_array() || j["answerArea"].empty())
        return fail("answerArea", "a list of at least one polygon");
    for (const json& polygon : j["answerArea"]) {
        std::vector<Vec2> points;
        if (!ParsePoints(polygon, points) || points.size() < 3) {
            error = "answerArea: every polygon needs at least 3 [x, y] points";
            return false;
        }
        r.answerArea.push_back(std::move(points));
    }
    if (!j.contains("answerLine") || !ParsePoints(j["answerLine"], r.answerLine) || r.answerLine.size() < 2)
        return fail("answerLine", "a list of at least 2 [x, y] points");
    if (j.contains("guide")) {
        const json& g = j["guide"];
        StageRecord::Guide guide;
        if (!g.is_object() || !g.contains("x") || !g.contains("y") || !ParseNumber(g["x"], guide.center.x) ||
            !ParseNumber(g["y"], guide.center.y))
            return fail("guide", "{\"x\": number, \"y\": number, \"radius\": number}");
        // A missing radius keeps the default of 60; one that is present must be a number above 0.
        if (g.contains("radius") && (!ParseNumber(g["radius"], guide.radius) || !(guide.radius > 0))) {
            error =
                "guide.radius must be a number of picture pixels above 0 (it is " + Kind(g["radius"]) + ")";
            return false;
        }
        r.guide = guide;
    }
    // All three ranges are required: a missing key turns into null, which ParseRange refuses.
    for (auto [key, range] : {std::pair{"distanceRange", &r.distance}, std::pair{"widthRange", &r.width},
                              std::pair{"heightRange", &r.height}})
        if (!ParseRange(j.value(key, json()), *range))
            return fail(key, "{\"min\": number, \"max\": number}, min <= max");
    // Without this field the ink stays the record's default, opaque black.
    if (j.contains("inkColor") &&
        (!j["inkColor"].is_string() || !ParseHexColor(j["inkColor"].get<std::string>(), r.ink)))
        return fail("inkColor", "\"#RRGGBB\" or \"#RRGGBBAA\"");
    if (j.contains("eraser")) {
        if (!j["eraser"].is_boolean()) return fail("eraser", "true or false");
        r.eraser = j["eraser"].get<bool>();
    }
    // From here on nothing rejects the record. A wrong "layers" value, an explicit null included,
    // costs the animation and not the stage.
    const json layers = j.value("layers", json::object());
    if (!layers.is_object()) {
        LogWarning(
            fmt::format("stages: stage {:03d}: layers must be {{\"before\": [...], \"after\": [...]}}; "
                        "the pictures play without layers",
                        r.id));
        if (layerProblems) layerProblems->push_back("layers must be {\"before\": [...], \"after\": [...]}");
    } else {
        r.layersBefore = ParseLayers(layers.value("before", json()), r.id, "before", layerProblems);
        r.layersAfter = ParseLayers(layers.value("after", json()), r.id, "after", layerProblems);
    }
    out = std::move(r);
    return true;
}

bool ReadStageIndex(const std::string& assetRoot, std::vector<int>& ids, std::string& problem,
                    std::vector<std::string>* leftOut) {
    // Cleared before the file is read, so a failed call cannot leave ids from an earlier one.
    ids.clear();
    const std::string path = assetRoot + "/stages/index.json";
    const char* expected = "it should hold {\"stages\": [1, 2, ...]}, the ids of the stages to play";
    std::string text;
    if (!ReadFile(path, text)) {
        problem = fmt::format("cannot read {}; {}", path, expected);
        return false;
    }
    json index = json::parse(text, nullptr, false);
    if (index.is_discarded() || !index.is_object() || !index.contains("stages") ||
        !index["stages"].is_array()) {
        problem = fmt::format("{} has no \"stages\" list; {}", path, expected);
        return false;
    }
    for (const json& id : index["stages"]) {
        int value = 0;
        if (ParseStageId(id, value)) {
            ids.push_back(value);
            continue;
        }
        const std::string why =
            fmt::format("lists {}, which is no stage id (a whole number from 1 to 2147483647)", id.dump());
        LogError(fmt::format("stages: {} {}; left out", path, why));
        if (leftOut) leftOut->push_back(why);
    }
    // Reached for an empty list and also when every entry was refused above.
    if (ids.empty()) {
        problem = fmt::format("{} lists no stages; {}", path, expected);
        return false;
    }
    return true;
}

std::vector<StageRecord> LoadStageCatalog(const std::string& assetRoot) {
    std::vector<StageRecord> records;
    std::vector<int> ids;
    std::string problem;
    if (!ReadStageIndex(assetRoot, ids, problem)) {
        LogError("stages: " + problem);
        return records;
    }
    std::string text;
    for (int id : ids) {
        std::string path = fmt::format("{}/stages/{:03d}/stage.json", assetRoot, id);
        StageRecord record;
        std::string error;
        if (!ReadFile(path, text)) {
            LogError("stages: cannot read " + path);
        } else if (!ParseStageRecord(text, record, error)) {
            LogError("stages: " + path + ": " + error);
        } else if (record.id != id) {
            LogError(fmt::format("stages: {} holds id {}, not {}", path, record.id, id));
        } else {
            records.push_back(std::move(record));
        }
    }
    if (records.empty())
        LogError(fmt::format("stages: none of the {} stages listed in {}/stages/index.json could be loaded",
                             ids.size(), assetRoot));
    return records;
}

namespace {

// The signed remainder, so a level below 1 wraps instead of indexing before the list.
size_t IndexOfLevel(int64_t level, size_t size) {
    // The size must not be zero. With 3 entries, level 4 gives 3 % 3 = 0, and level 0 gives (-1 +
    // 3) % 3 = 2, the last entry.
    const int64_t n = int64_t(size);
    return size_t(((level - 1) % n + n) % n);
}

// A stride for walking n shipped stages: coprime to n, so the walk visits each once in n
// steps, and at least 2, so a pick moved on by one (see StageIdForLevel) never lands on the
// next level's pick. Near n / golden ratio, so days that follow each other look unrelated.
int64_t WalkStride(size_t n) {
    // Below 3 there is no stride that is at least 2 and less than n.
    if (n < 3) return 1;
    const int64_t size = int64_t(n), ideal = std::llround(double(n) * 0.618);
    // Searches outwards from the ideal, the lower candidate first. For n = 10 the ideal is 6,
    // which shares a factor with 10, as does 5, so the stride is 7.
    for (int64_t d = 0; d < size; ++d)
        for (int64_t k : {ideal - d, ideal + d})
            if (k >= 2 && k < size && std::gcd(k, size) == 1) return k;
    return size - 1;  // coprime to every n >= 3; not reached
}

}  // namespace

int StageIdForLevel(int64_t level, const std::vector<int>& configured, const std::vector<int>& available) {
    auto shipped = [&available](int id) {
        return std::find(available.begin(), available.end(), id) != available.end();
    };
    auto configuredAt = [&configured](int64_t l) {
        return configured.empty() ? 0 : configured[IndexOfLevel(l, configured.size())];
    };
    // An empty configured list gives 0, which ParseStageId accepts for no stage, so with a loaded
    // catalog the level falls through to the pick below.
    const int id = configuredAt(level);
    if (available.empty() || shipped(id)) return id;
    // A level without its own record: a shipped stage picked from the level alone, walking
    // the shipped list with a stride, so the same day always shows the same picture and
    // consecutive such days differ. When the level before plays its own record and the pick
    // is that very stage, the next one along is taken instead.
    const size_t n = available.size();
    // With 10 stages and stride 7, levels 1, 2 and 3 pick positions 0, 7 and 4. The product is
    // taken in 64 bits and stays below n * n.
    const size_t pick = size_t((int64_t(IndexOfLevel(level, n)) * WalkStride(n)) % int64_t(n));
    const int before = configuredAt(level - 1);
    // With configured {3, 9} and available {1, 2, 3}, level 2 has no record of its own. Its pick
    // is position 1 * 2 = 2, stage 3, which level 1 has just played, so it moves on and wraps to
    // stage 1.
    if (available[pick] == before && shipped(before)) return available[(pick + 1) % n];
    return available[pick];
}

}  // namespace vindrel
