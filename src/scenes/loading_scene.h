// "LoadingScene": the animated loading bar shown before the game scene.
#pragma once

namespace vindrel {

class World;

void BuildLoadingScene(World& world);
// The material that repeats a texture across a UV rectangle wider than 1 ("tiled").
void RegisterTiledMaterial(World& world);

}  // namespace vindrel
