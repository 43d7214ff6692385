#include "scenes/scenes.h"

#include "engine/world.h"
#include "scenes/game_scene.h"
#include "scenes/loading_scene.h"
#include "scenes/showcase.h"

namespace vindrel {

const char* const FIRST_SCENE = "LoadingScene";

void RegisterScenes(World& world) {
    world.RegisterScene("LoadingScene", BuildLoadingScene);
    world.RegisterScene("GameScene", BuildGameScene);
    RegisterShowcaseScene(world);
}

}  // namespace vindrel
