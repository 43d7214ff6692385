// The before and after pictures of a stage, registered as the resource templates
// "Stages/NNN_Before" and "Stages/NNN_After": the baked picture and, over it, each animated
// layer of the record (stage_catalog.h), moving under a FaceGroup at its FaceAnim offset. The
// textures are held by the template and its copies (TextureHold), not kept for good.
#pragma once
#include <string>
#include <vector>

namespace vindrel {

class World;
struct StageRecord;

void RegisterStagePictures(World& world, const StageRecord& record);
// The files those templates show: the two pictures, each layer's sprite and the patch under it.
std::vector<std::string> StagePictureTemplateFiles(const StageRecord& record);

}  // namespace vindrel
