// The before and after pictures of a stage, registered as the resource templates
// "Stages/NNN_Before" and "Stages/NNN_After": the baked picture and, over it, each animated
// layer of the record (stage_catalog.h), moving under a FaceGroup at its FaceAnim offset.
#pragma once

namespace vindrel {

class World;
struct StageRecord;

void RegisterStagePictures(World& world, const StageRecord& record);

}  // namespace vindrel
