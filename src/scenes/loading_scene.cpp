#include "scenes/loading_scene.h"

#include <fmt/format.h>

#include "engine/render/texture_library.h"
#include "engine/ui/canvas.h"
#include "engine/ui/fit_screen.h"
#include "engine/world.h"
#include "game/config/remote_config_data_store.h"
#include "game/foundation/cleared_stage_level.h"
#include "game/stage/loading.h"
#include "game/stage/stage_catalog.h"
#include "game/ui/telop_localization.h"
#include "platform/read_file.h"
#include "scenes/kept_managers.h"
#include "scenes/scene_kit.h"

namespace vindrel {

namespace {

constexpr Color LOADING_PAPER = {0xFF / 255.f, 0xF3 / 255.f, 0xDC / 255.f, 1};  // loading_bg.svg's ground

// The pictures of the day the game scene opens on, found as the stage flow finds them (a
// record that the flow leaves out may make this a day it does not play: then they are merely
// loaded early).
std::vector<std::string> CurrentDayPictures(World& world, const std::string& assetRoot) {
    std::vector<int> shipped;
    std::string problem;
    if (!ReadStageIndex(assetRoot, shipped, problem)) return {};
    const int64_t level = int64_t(int(ClearedStageLevel::Value)) + 1;
    const int id =
        StageIdForLevel(level, RemoteConfigDataStore::InstanceOrDefaults(world).StageIdList.Value, shipped);
    std::string text;
    const bool read = ReadFile(fmt::format("{}/stages/{:03d}/stage.json", assetRoot, id), text);
    StageRecord record;
    std::string error;
    if (!read || !ParseStageRecord(text, record, error)) return {};
    record.id = id;
    return StagePictureFiles(record);
}

}  // namespace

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
    // The picture's plain paper covers the window; the picture itself stays at the design's size
    // and place, so its mascot keeps its place between the title and the bar on any shape.
    GameObject& paper = kit.Node("Paper", root);
    paper.AddComponent<FitScreen>().keepAspect = false;
    Image& ground = paper.AddComponent<Image>();
    ground.SetColor(LOADING_PAPER);
    ground.SetRaycastTarget(false);
    kit.Picture("Background", root, LOADING_PICTURES[0], {}, {REFERENCE_WIDTH, REFERENCE_HEIGHT});
    // The title over the background's box (110, 490) 870 x 240, with its Japanese version.
    Image& title = kit.Picture("Telop", root, LOADING_PICTURES[1], {5, 350}, {870, 240});
    TelopLocalization& telop = title.gameObject().AddComponent<TelopLocalization>();
    telop._telop = Ref<Image>(&title);
    telop._jpPicture = kit.Art(LOADING_PICTURES[2]);
    Image& frame = kit.Picture("BarFrame", root, LOADING_PICTURES[3], {0, -540}, {800, 90});
    // The bar grows from the slot's left edge.
    GameObject& bar = kit.Node("Bar", &frame.gameObject(), {-382, 3}, {764, 48});
    bar.transform().SetPivot({0, 0.5f});
    RawImage& raw = bar.AddComponent<RawImage>();
    Sprite pattern = kit.Art(LOADING_PICTURES[4]);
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
    // While the bar fills, the game scene's pictures are decoded on other threads and uploaded
    // a few a frame, so the switch to it is not one long frame; not before the first frame is
    // shown.
    if (TextureLibrary* textures = world.GetSystem<TextureLibrary>())
        world.ScheduleScaled(0.05, [&world, textures] {
            for (const std::string& picture : CurrentDayPictures(world, textures->assetRoot()))
                textures->Preload(picture);
            for (const char* folder : GAME_SCENE_FOLDERS) textures->PreloadFolder(folder);
        });
}

}  // namespace vindrel
