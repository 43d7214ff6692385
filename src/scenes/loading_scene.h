// "LoadingScene": the animated loading bar shown before the game scene.
#pragma once

namespace vindrel {

class World;

// Every picture the loading screen shows, decoded ahead of its first frame.
inline constexpr const char* LOADING_PICTURES[] = {"ui/loading_bg.png", "ui/title_telop.png",
                                                   "ui/title_telop_jp.png", "ui/loading_bar_frame.png",
                                                   "ui/loading_bar_pattern.png"};
// The folders of the pictures the game scene builds with, loaded while the bar fills.
inline constexpr const char* GAME_SCENE_FOLDERS[] = {"ui", "ui/room", "pens"};

void BuildLoadingScene(World& world);
// The material that repeats a texture across a UV rectangle wider than 1 ("tiled").
void RegisterTiledMaterial(World& world);

}  // namespace vindrel
