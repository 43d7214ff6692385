// libFuzzer target for the stage record parser (assets/stages/NNN/stage.json). A record it
// accepts must be one the game can play: a stage id an int holds, polygons of 3 points or
// more, an answer line, ordered ranges, finite numbers, layers inside the picture. A record it
// refuses must say why.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/log.h"
#include "game/stage/stage_catalog.h"

namespace {

using namespace vindrel;

bool Finite(Vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

void CheckLayer(const StageRecord::Layer& layer) {
    if (layer.id.empty() || layer.rect.width < 1 || layer.rect.height < 1 || !Finite(layer.pivot) ||
        !std::isfinite(layer.offset))
        std::abort();
    for (const StageRecord::Layer& part : layer.parts) CheckLayer(part);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (Logger::Get().SetStderr(false), true);
    (void)quiet;
    StageRecord r;
    std::string error;
    std::vector<std::string> layerProblems;
    if (!ParseStageRecord(std::string(reinterpret_cast<const char*>(data), size), r, error, &layerProblems)) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (r.id < 1 || r.answerArea.empty() || r.answerLine.size() < 2) std::abort();
    for (const auto& polygon : r.answerArea) {
        if (polygon.size() < 3) std::abort();
        for (Vec2 p : polygon)
            if (!Finite(p)) std::abort();
    }
    for (Vec2 p : r.answerLine)
        if (!Finite(p)) std::abort();
    for (const StageRecord::Range* range : {&r.distance, &r.width, &r.height})
        if (!(range->min <= range->max)) std::abort();
    if (r.guide && (!Finite(r.guide->center) || !(r.guide->radius > 0))) std::abort();
    for (const auto* layers : {&r.layersBefore, &r.layersAfter})
        for (const StageRecord::Layer& layer : *layers) CheckLayer(layer);
    if (StagePictureFiles(r).size() < 2) std::abort();
    return 0;
}
