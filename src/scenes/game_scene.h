// The scenes of the game: "LoadingScene" (the animated loading bar) and "GameScene" (the stage
// screen with its stage records built from the shipped stage data).
#pragma once

namespace vindrel {

class World;

void BuildLoadingScene(World& world);
void BuildGameScene(World& world);
// The material that repeats a texture across a UV rectangle wider than 1 ("tiled").
void RegisterTiledMaterial(World& world);

}  // namespace vindrel
