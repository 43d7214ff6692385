// vindrel list-stages: the shipped stages in play order, one tab-separated line each:
// level (the first level that plays the stage, "-" when the stage list never names it), id,
// kind ("pen" or "eraser", plus ",guide" with a drawing guide), caption before, caption after.
// For review tools such as tools/contact_sheet.sh. Exit code 1 when no stage is found.
#pragma once
#include <vector>

#include "game/stage/stage_catalog.h"

namespace vindrel {

struct PlayedStage {
    int level = 0;  // 0: the stage list never names it
    const StageRecord* record = nullptr;
};

// Records ordered by the first level whose stage list entry is their id; records the list
// never names follow, by id.
std::vector<PlayedStage> PlayOrder(const std::vector<StageRecord>& records,
                                   const std::vector<int>& stageIdList);
int RunListStages(int argc, char** argv);

}  // namespace vindrel
