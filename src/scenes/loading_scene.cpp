#include "scenes/loading_scene.h"

#include "engine/render/texture_library.h"
#include "engine/ui/canvas.h"
#include "engine/world.h"
#include "game/stage/loading.h"
#include "game/ui/telop_localization.h"
#include "scenes/kept_managers.h"
#include "scenes/scene_kit.h"

namespace vindrel {

void RegisterTiledMaterial(World& world) {
    TextureLibrary* textures = world.GetSystem<TextureLibrary>();
    if (!textures || !textures->device() || textures->device()->HasMaterial("tiled")) return;
    textures->device()->RegisterMaterial(
        {"tiled", "void main() { gl_FragColor = texture2D(u_texture, fract(v_uv)) * v_color; }", {}});
}

void BuildLoadingScene(World& world) {
    SceneKit kit(world);
    RegisterTiledMaterial(world);
    Canvas& canvas = kit.MakeCanvas();
    GameObject* root = &canvas.gameObject();
    kit.Picture("Background", root, "ui/loading_bg.png", {}, {REFERENCE_WIDTH, REFERENCE_HEIGHT});
    // The title over the background's box (110, 490) 870 x 240, with its Japanese version.
    Image& title = kit.Picture("Telop", root, "ui/title_telop.png", {5, 350}, {870, 240});
    TelopLocalization& telop = title.gameObject().AddComponent<TelopLocalization>();
    telop._telop = Ref<Image>(&title);
    telop._jpPicture = kit.Art("ui/title_telop_jp.png");
    Image& frame = kit.Picture("BarFrame", root, "ui/loading_bar_frame.png", {0, -540}, {800, 90});
    // The bar grows from the slot's left edge.
    GameObject& bar = kit.Node("Bar", &frame.gameObject(), {-382, 3}, {764, 48});
    bar.transform().SetPivot({0, 0.5f});
    RawImage& raw = bar.AddComponent<RawImage>();
    Sprite pattern = kit.Art("ui/loading_bar_pattern.png");
    raw.SetTexture(pattern.texture);
    raw.SetUvRect({0, 0, 764.f / 96.f, 1});
    raw.material().name = "tiled";
    raw.SetRaycastTarget(false);
    kit.Label("LoadingText", root, "加载中…", 48, {0, -640}, {600, 80});
    GameObject& logic = world.CreateObject("Loading");
    auto& progress = logic.AddComponent<AnimatedProgressbar>();
    progress.m_barUI = Ref<RawImage>(&raw);
    progress.m_speed = 0.02f;
    logic.AddComponent<LoadSceneScript>()._progressBar = Ref<AnimatedProgressbar>(&progress);
    EnsureKeptManagers(world);
}

}  // namespace vindrel
