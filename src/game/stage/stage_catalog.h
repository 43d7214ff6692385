// The stage records shipped with the game: assets/stages/index.json lists the ids, and each
// assets/stages/NNN/stage.json describes one stage (see assets/stages/README.md). Picture
// coordinates: 1000 x 1000, origin top-left, y down.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace vindrel {

struct StageRecord {
    // An animated part of a picture: a group of the picture's SVG (by its id) baked as a
    // sprite of its own, moved by a face clip (face_clips.h) about its pivot. Parts are groups
    // inside it, baked without them and moving with it; they share its offset.
    struct Layer {
        std::string id;
        Rect rect;   // picture pixels: top-left corner and size
        Vec2 pivot;  // picture pixels
        std::string clip;
        float offset = 0;  // seconds, for FaceAnim
        std::vector<Layer> parts;
    };
    struct Range {
        float min = 0, max = 0;
    };
    struct Guide {
        Vec2 center;
        float radius = 60;
    };
    int id = 0;
    std::string captionBefore, captionAfter, note;
    std::vector<std::vector<Vec2>> answerArea;  // polygons
    std::vector<Vec2> answerLine;
    std::optional<Guide> guide;
    Range distance, width, height;
    Color ink{0, 0, 0, 1};
    bool eraser = false;
    std::vector<Layer> layersBefore, layersAfter;
};

constexpr float PICTURE_SIZE = 1000.f;

// A picture point (top-left origin, y down) in the local space of an object centred on the
// picture (world units, y up).
inline Vec2 PictureToLocal(Vec2 p) {
    return {p.x - PICTURE_SIZE / 2, PICTURE_SIZE / 2 - p.y};
}

// Parses one stage.json text; false with a reason naming the field and what it must be when it
// is not a valid record (every field's type is checked). A layer that is not valid (a bad id,
// rect or pivot, an unknown clip) is logged and left out: the stage plays without it; each
// such problem is also added to `layerProblems` when given (the validator fails on them).
bool ParseStageRecord(const std::string& json, StageRecord& out, std::string& error,
                      std::vector<std::string>* layerProblems = nullptr);
// The stage ids listed in `assetRoot`/stages/index.json. False, with what is wrong (which file
// and what it should hold), when the index is missing, unreadable or lists no stage: the game
// has nothing to play then, so its entry points refuse to start on it. An entry that is no
// stage id is logged and left out; each is also added to `leftOut` when given (the validator
// fails on them).
bool ReadStageIndex(const std::string& assetRoot, std::vector<int>& ids, std::string& problem,
                    std::vector<std::string>* leftOut = nullptr);
// Every valid record listed in the index under `assetRoot`, in index order. Bad records are
// logged and left out; an index that ReadStageIndex refuses gives an empty list and a log error.
std::vector<StageRecord> LoadStageCatalog(const std::string& assetRoot);
// The stage a level plays: the configured list's entry for it (the list wraps round) when that
// stage is available. Any other level plays an available stage chosen by the level alone,
// never the stage of the level before (given two available stages or more; with exactly two,
// only when that level plays its configured stage), so a day replayed later shows the same
// picture. With no stage available, the configured entry (0 when that list is empty too).
// Levels below 1 wrap as well. 64-bit, so that callers may look past the last int level.
int StageIdForLevel(int64_t level, const std::vector<int>& configured, const std::vector<int>& available);
// The baked sprite of a layer of a stage's "before" or "after" picture, and the patch drawn
// under a top-level layer (its picture without it), relative to the asset root.
std::string LayerSpritePath(int stageId, std::string_view picture, const std::string& layerId);
std::string LayerUnderPath(int stageId, std::string_view picture, const std::string& layerId);
// Every baked picture file a stage shows, relative to the asset root: before, after, the
// eraser's reveal, and each layer's sprite and patch.
std::vector<std::string> StagePictureFiles(const StageRecord& record);
// "#RRGGBB" or "#RRGGBBAA".
bool ParseHexColor(const std::string& text, Color& out);

}  // namespace vindrel
