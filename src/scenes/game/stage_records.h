// The stage records of the game screen, built from the shipped stage data: each stage's model
// (its record) and its before and after pictures registered as resource templates. The stage
// area's ImageSet is given the maker of a day's answer area, captions, answer line and guide,
// made in the area's containers when the day is shown.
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
