#include "game/stage/stage_picture_cache.h"

#include <algorithm>

#include "engine/render/texture_library.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "game/stage/image_set.h"

namespace vindrel {

std::vector<std::string> StagePictureCache::PathsOf(int stageId) {
    return {ImageSet::GetPathOfStageBefore(stageId), ImageSet::GetPathOfStageAfter(stageId)};
}

bool StagePictureCache::Built(int stageId) const {
    for (const std::string& path : PathsOf(stageId))
        if (world_.resources().Has(path) && !world_.resources().IsLoaded(path)) return false;
    return true;
}

// Every built template is of a day kept before: the day on screen is always among those kept.
void StagePictureCache::Keep(std::vector<int> stageIds) {
    for (int id : kept_)
        if (std::find(stageIds.begin(), stageIds.end(), id) == stageIds.end())
            for (const std::string& path : PathsOf(id)) world_.resources().Unload(path);
    if (preloading_ && std::find(stageIds.begin(), stageIds.end(), preloading_) == stageIds.end())
        DropPreloads();
    kept_ = std::move(stageIds);
}

bool StagePictureCache::Step() {
    auto next = std::find_if(kept_.begin(), kept_.end(), [this](int id) { return !Built(id); });
    if (next == kept_.end()) return false;
    TextureLibrary* textures = world_.GetSystem<TextureLibrary>();
    if (preloading_ != *next) {
        DropPreloads();
        preloading_ = *next;
        preloaded_ = files_ ? files_(preloading_) : std::vector<std::string>{};
        if (textures)
            for (const std::string& file : preloaded_) textures->Preload(file);
        return true;
    }
    if (textures && textures->preloadingCount() > 0) return true;  // still decoding or uploading
    for (const std::string& path : PathsOf(preloading_))
        if (world_.resources().Has(path) && !world_.resources().IsLoaded(path)) {
            world_.resources().Load(path);
            break;
        }
    if (Built(preloading_)) DropPreloads();  // anything the templates did not take
    return true;
}

// Preloads no template took (a day that is no longer coming); those taken are held already.
void StagePictureCache::DropPreloads() {
    if (TextureLibrary* textures = world_.GetSystem<TextureLibrary>())
        for (const std::string& file : preloaded_) textures->DropPreloaded(file);
    preloading_ = 0;
    preloaded_.clear();
}

}  // namespace vindrel
