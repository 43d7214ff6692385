/*
 * Ties scene names to their builders. The name tested in FirstFramePictures must match the
 * registered one exactly, since any other string quietly gets an empty list.
 */
#include "scenes/scenes.h"

#include <iterator>

#include "engine/world.h"
#include "scenes/game_scene.h"
#include "scenes/loading_scene.h"

namespace vindrel {

const char* const FIRST_SCENE = "LoadingScene";

std::vector<std::string> FirstFramePictures(const std::string& scene) {
    if (scene == "LoadingScene") return {std::begin(LOADING_PICTURES), std::end(LOADING_PICTURES)};
    return {};
}

void RegisterScenes(World& world) {
    world.RegisterScene("LoadingScene", BuildLoadingScene);
    world.RegisterScene("GameScene", BuildGameScene);
}

}  // namespace vindrel
