// The stage records of the game screen, built from the shipped stage data: for each stage its
// answer area, captions, answer line and guide in the stage area's containers, and its before
// and after pictures registered as resource templates.
#pragma once
#include <vector>

#include "game/stage/image_set.h"

namespace vindrel {

class SceneKit;
struct StageAreaRefs;

// Every valid record of the catalogue under the baked assets, in play order; empty (logged)
// when there are none.
std::vector<ImageSetModel> BuildStageRecords(SceneKit& kit, const StageAreaRefs& area);

}  // namespace vindrel
