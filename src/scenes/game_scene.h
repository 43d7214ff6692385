// "GameScene": the stage screen, assembled from the builders under scenes/game/ (one per part
// of the screen), with the stage records built from the shipped stage data.
#pragma once

namespace vindrel {

class World;

void BuildGameScene(World& world);

}  // namespace vindrel
