#include "scenes/game_scene.h"

#include <fmt/format.h>

#include "engine/effects/animator.h"
#include "engine/effects/line_renderer.h"
#include "engine/effects/particle_system.h"
#include "engine/log.h"
#include "engine/render/texture_library.h"
#include "engine/resources.h"
#include "engine/services.h"
#include "engine/ui/canvas.h"
#include "engine/ui/outline.h"
#include "engine/world.h"
#include "game/ads/interface_adapter.h"
#include "game/ads/max_manager.h"
#include "game/ads/reward_integrator.h"
#include "game/book/stage_navigation.h"
#include "game/config/remote_config_data_store.h"
#include "game/foundation/total_coin_observer.h"
#include "game/meta/present_progress.h"
#include "game/meta/room_manager.h"
#include "game/meta/skins.h"
#include "game/notify/firebase_event_sender.h"
#include "game/sdk/loom.h"
#include "game/stage/eraser_reveal.h"
#include "game/stage/feedback.h"
#include "game/stage/hint_btn.h"
#include "game/stage/image_set.h"
#include "game/stage/line_drawer.h"
#include "game/stage/loading.h"
#include "game/stage/stage_catalog.h"
#include "game/stage/stage_manager.h"
#include "game/stage/time_scaler.h"
#include "game/ui/rating_panel.h"
#include "game/ui/taptic_active_manager.h"
#include "platform/url_opener.h"
#include "scenes/scene_kit.h"

namespace vindrel {

namespace {

constexpr int CORRECT_AREA_LAYER = 8;
constexpr Vec2 PICTURE_CENTRE{0, 90};

Canvas& MakeCanvas(World& world) {
    GameObject& root = world.CreateObject("Canvas");
    root.SetLayer(world.NameToLayer("UI"));
    root.transform().SetSizeDelta({REFERENCE_WIDTH, REFERENCE_HEIGHT});
    return root.AddComponent<Canvas>();
}

// The stage pictures are resource templates: an image of the baked picture, or a plain sheet.
void RegisterStagePictures(World& world, const StageRecord& record) {
    auto picture = [&world](const std::string& file) {
        return [&world, file](GameObject& root) {
            root.transform().SetSizeDelta({PICTURE_SIZE, PICTURE_SIZE});
            Image& image = root.AddComponent<Image>();
            image.SetRaycastTarget(false);
            TextureLibrary* textures = world.GetSystem<TextureLibrary>();
            if (textures && textures->Exists(file)) {
                image.SetSprite(textures->Load(file));
            } else {
                LogError("stage picture missing: " + file);
                image.SetColor(Color::FromRgba(0xF4EBDCFF));
            }
        };
    };
    std::string folder = fmt::format("stages/{:03d}/", record.id);
    world.resources().Register(ImageSet::GetPathOfStageBefore(record.id), picture(folder + "before.png"));
    world.resources().Register(ImageSet::GetPathOfStageAfter(record.id), picture(folder + "after.png"));
}

// One stage record with its scene objects: answer area, captions, answer line and guide.
ImageSetModel MakeStageModel(SceneKit& kit, const StageRecord& r, GameObject& areas, GameObject& telops,
                             GameObject& lines, GameObject& guides) {
    ImageSetModel m;
    m.Id = r.id;
    std::string id = fmt::format("{:03d}", r.id);

    GameObject& area = kit.Node("AnswerArea" + id, &areas, {}, {PICTURE_SIZE, PICTURE_SIZE});
    area.SetLayer(CORRECT_AREA_LAYER);
    Image& areaImage = area.AddComponent<Image>();
    areaImage.SetColor({1, 1, 1, 0});  // invisible; only the ray cast sees it
    std::vector<std::vector<Vec2>> polygons;
    for (auto& polygon : r.answerArea) {
        std::vector<Vec2> local;
        for (Vec2 p : polygon) local.push_back(PictureToLocal(p));
        polygons.push_back(std::move(local));
    }
    areaImage.SetHitPolygons(polygons);
    area.SetActive(false);
    m.AnswerArea = Ref<Image>(&areaImage);

    Text& before = kit.Label("TelopBefore" + id, &telops, r.captionBefore, 64, {}, {1000, 110});
    before.gameObject().SetActive(false);
    Text& after = kit.Label("TelopAfter" + id, &telops, r.captionAfter, 64, {}, {1000, 110},
                            Color::FromRgba(0xC0503AFF));
    after.gameObject().SetActive(false);
    m.TelopBefore = Ref<GameObject>(&before.gameObject());
    m.TelopAfter = Ref<GameObject>(&after.gameObject());

    GameObject& lineObject = kit.Node("AnswerLine" + id, &lines, {}, {PICTURE_SIZE, PICTURE_SIZE});
    LineRenderer& line = lineObject.AddComponent<LineRenderer>();
    line.SetUseWorldSpace(false);
    std::vector<Vec3> points;
    for (Vec2 p : r.answerLine) points.push_back(Vec3(PictureToLocal(p)));
    line.SetPositions(points);
    Color hint = r.eraser ? Color::FromRgba(0x6A8CC8FF) : r.ink;
    hint.a = 0.75f;
    line.SetStartColor(hint);
    line.SetEndColor(hint);
    line.SetWidth(r.eraser ? 40 : 18, r.eraser ? 40 : 18);
    line.SetRaycastTarget(false);
    lineObject.SetActive(false);
    m.AnswerLine = Ref<LineRenderer>(&line);

    if (r.guide) {
        GameObject& nav = kit.Node("Nav" + id, &guides, PictureToLocal(r.guide->center), {10, 10});
        Image& finger = kit.Picture("Finger", &nav, "ui/finger_nav.png", {r.guide->radius, 0}, {112, 142});
        finger.transform().SetPivot({45.f / 150.f, 1 - 8.f / 190.f});  // the fingertip circles
        nav.AddComponent<FingerNav>().finger = Ref<GameObject>(&finger.gameObject());
        nav.SetActive(false);
        m.Nav = Ref<GameObject>(&nav);
    }
    m.DistanceRange = ImageSet::RangeFloat::FromMinMax(r.distance.min, r.distance.max);
    m.WidthRange = ImageSet::RangeFloat::FromMinMax(r.width.min, r.width.max);
    m.HeightRange = ImageSet::RangeFloat::FromMinMax(r.height.min, r.height.max);
    m.inkColor = r.ink;
    m.IsEraserStage = r.eraser;
    return m;
}

ParticleSystem& MakeCracker(SceneKit& kit, GameObject* parent, const std::string& name, Vec2 at, float aim) {
    GameObject& o = kit.Node(name, parent, at, {10, 10});
    o.transform().SetLocalRotation(aim);
    ParticleSystem& p = o.AddComponent<ParticleSystem>();
    p.SetSprite(kit.Art("ui/confetti.png"));
    p.main.duration = 2;
    p.main.looping = false;
    p.main.startLifetime = {1.6f, 2.4f};
    p.main.startSpeed = {900, 1500};
    p.main.startSize = {26, 40};
    p.main.startRotation = {0, 360};
    p.main.gravity = {0, -1400};
    p.main.drag = 0.8f;
    p.main.startColorChoices = {Color::FromRgba(0xFF6B6BFF), Color::FromRgba(0xFFD45CFF),
                                Color::FromRgba(0x6BCB77FF), Color::FromRgba(0x4D96FFFF),
                                Color::FromRgba(0xC77DFFFF)};
    p.main.randomSeed = aim > 0 ? 7 : 11;
    p.emission.rateOverTime = 0;
    p.emission.bursts = {{0, 70}};
    p.shape.shape = EmitShape::Cone;
    p.shape.angle = 18;
    p.rotationOverLifetime.enabled = true;
    p.rotationOverLifetime.angularVelocity = {-540, 540};
    p.colorOverLifetime.enabled = true;
    p.colorOverLifetime.color = Gradient::FadeOut(0.7f);
    p.SetRaycastTarget(false);
    return p;
}

void AddShakeStates(Animator& animator) {
    AnimationClip normal;
    normal.name = HintBtn::NORMAL;
    normal.length = 1;
    normal.Add("", AnimatedProperty::LocalRotation, AnimationCurve::Make({{0, 0}, {1, 0}}));
    normal.Add("", AnimatedProperty::LocalScaleX, AnimationCurve::Make({{0, 1}, {1, 1}}));
    normal.Add("", AnimatedProperty::LocalScaleY, AnimationCurve::Make({{0, 1}, {1, 1}}));
    AnimationClip shake;
    shake.name = HintBtn::SHAKE;
    shake.length = 1.2f;
    shake.Add(
        "", AnimatedProperty::LocalRotation,
        AnimationCurve::Make(
            {{0, 0}, {0.08f, 14}, {0.16f, -14}, {0.24f, 12}, {0.32f, -12}, {0.40f, 6}, {0.48f, 0}, {1.2f, 0}},
            Interpolation::Smooth));
    shake.Add("", AnimatedProperty::LocalScaleX,
              AnimationCurve::Make({{0, 1}, {0.2f, 1.12f}, {0.48f, 1}, {1.2f, 1}}));
    shake.Add("", AnimatedProperty::LocalScaleY,
              AnimationCurve::Make({{0, 1}, {0.2f, 1.12f}, {0.48f, 1}, {1.2f, 1}}));
    animator.AddState(HintBtn::NORMAL, normal);
    animator.AddState(HintBtn::SHAKE, shake);
}

// The services every scene of the game relies on, kept across scene loads.
void EnsureKeptManagers(World& world) {
    if (!TotalCoinObserver::Singleton)
        world.CreateObject("TotalCoinObserver").AddComponent<TotalCoinObserver>();
    if (!world.FindObjectOfType<RemoteConfigDataStore>())
        world.CreateObject("RemoteConfigDataStore").AddComponent<RemoteConfigDataStore>();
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
    Canvas& canvas = MakeCanvas(world);
    GameObject* root = &canvas.gameObject();
    kit.Picture("Background", root, "ui/loading_bg.png", {}, {REFERENCE_WIDTH, REFERENCE_HEIGHT});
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

void BuildGameScene(World& world) {
    world.DefineLayer(CORRECT_AREA_LAYER, "CorrectArea");
    SceneKit kit(world);
    EnsureKeptManagers(world);
    Canvas& canvas = MakeCanvas(world);
    GameObject* root = &canvas.gameObject();
    kit.Picture("Background", root, "ui/background.png", {}, {REFERENCE_WIDTH, REFERENCE_HEIGHT});

    // Top bar: the day and the coins.
    Image& dayPlate = kit.Picture("DayPlate", root, "ui/day_plate.png", {0, 835}, {400, 130});
    Text& dayText =
        kit.Label("DayText", &dayPlate.gameObject(), "第1天", 66, {0, 6}, {380, 110}, palette::WHITE);
    dayText.gameObject().AddComponent<Outline>().SetEffectColor(palette::INK);
    Image& coinPlate = kit.Picture("CoinPlate", root, "ui/coin_plate.png", {350, 835}, {300, 96});
    Image& coinIcon = kit.Picture("CoinIcon", root, "ui/coin.png", {218, 835}, {110, 110});
    Text& totalCoinText = kit.Label("TotalCoinText", &coinPlate.gameObject(), "0", 54, {30, 2}, {200, 90},
                                    palette::WHITE, TextAnchor::MiddleCenter);

    // The stage: captions above the picture, then the picture with everything laid over it.
    GameObject& telops = kit.Node("Telops", root, {0, 675}, {1000, 110});
    GameObject& stage = kit.Node("Stage", root, PICTURE_CENTRE, {PICTURE_SIZE, PICTURE_SIZE});
    GameObject& imageSetObject = kit.Node("TargetImageSet", &stage, {}, {PICTURE_SIZE, PICTURE_SIZE});
    ImageSet& imageSet = imageSetObject.AddComponent<ImageSet>();
    GameObject& stageParent = kit.Fill("StageParent", &imageSetObject);
    GameObject& areas = kit.Fill("AnswerAreas", &stage);
    GameObject& lines = kit.Fill("AnswerLines", &stage);
    GameObject& guides = kit.Fill("Guides", &stage);
    Text& telopErase = kit.Label("TelopErase", &stage, "按住来回擦一擦", 44, {0, -470}, {800, 70},
                                 Color::FromRgba(0x6A8CC8FF));
    telopErase.gameObject().SetActive(false);

    // The drawing surface covers the whole canvas, under the buttons.
    GameObject& drawerObject = kit.Node("LineDrawer", root, {}, {REFERENCE_WIDTH, REFERENCE_HEIGHT});
    drawerObject.transform().SetPivot({0.5f, 0.5f});
    Image& surface = drawerObject.AddComponent<Image>();
    surface.SetRaycastTarget(true);
    surface.SetColor({1, 1, 1, 0});  // the paint is a mask: EraserReveal shows what it uncovers
    LineDrawer& drawer = drawerObject.AddComponent<LineDrawer>();
    drawer.blockWidth = drawer.blockHeight = 56;  // an eraser-sized rub
    GameObject& revealObject = kit.Node("EraserMasked", &stage, {}, {PICTURE_SIZE, PICTURE_SIZE});
    Image& revealImage = revealObject.AddComponent<Image>();
    revealImage.SetRaycastTarget(false);
    EraserReveal& reveal = revealObject.AddComponent<EraserReveal>();
    reveal._lineDrawer = Ref<LineDrawer>(&drawer);
    reveal._imageSet = Ref<ImageSet>(&imageSet);
    reveal._image = Ref<Image>(&revealImage);
    drawer._eraserMasked = Ref<GameObject>(&revealObject);
    GameObject& strokeObject = kit.Node("Stroke", &stage, {}, {PICTURE_SIZE, PICTURE_SIZE});
    LineRenderer& stroke = strokeObject.AddComponent<LineRenderer>();
    stroke.SetWidth(16, 16);
    stroke.SetRaycastTarget(false);
    stroke.gameObject().SetAsLastSibling();

    // Bottom: gift progress, the next and hint buttons.
    GameObject& progressObject = kit.Node("Progress", root, {0, -470}, {700, 90});
    PresentProgress& progress = progressObject.AddComponent<PresentProgress>();
    for (int i = 0; i < 5; ++i) {
        Image& part =
            kit.Picture(fmt::format("Part{}", i), &progressObject, i == 4 ? "ui/sparkle.png" : "ui/coin.png",
                        {-280.f + 140.f * float(i), 0}, {80, 80});
        // The current part bobs; "Speed" (1 on the current part, 0 elsewhere) drives it.
        Animator& bob = part.gameObject().AddComponent<Animator>();
        AnimationClip clip;
        clip.name = "Bob";
        clip.length = 0.8f;
        clip.Add("", AnimatedProperty::LocalScaleX,
                 AnimationCurve::Make({{0, 1}, {0.4f, 1.18f}, {0.8f, 1}}, Interpolation::Smooth));
        clip.Add("", AnimatedProperty::LocalScaleY,
                 AnimationCurve::Make({{0, 1}, {0.4f, 1.18f}, {0.8f, 1}}, Interpolation::Smooth));
        bob.AddState({"Bob", clip, 1, "Speed"});
        progress._progressParts.push_back(Ref<Image>(&part));
    }

    Button& btnNext = kit.PictureButton("BtnNext", root, "ui/btn_next.png", {0, -700}, {420, 150});
    kit.Label("Label", &btnNext.gameObject(), "下一关", 60, {-45, 4}, {270, 110}, palette::WHITE)
        .gameObject()
        .AddComponent<Outline>()
        .SetEffectColor(palette::INK);
    GameObject& reward = kit.Node("Reward", &btnNext.gameObject(), {0, 125}, {240, 80});
    Image& rewardCoin = kit.Picture("Coin", &reward, "ui/coin.png", {-70, 0}, {70, 70});
    Text& addCoinText = kit.Label("AddCoinText", &reward, "+ 10", 52, {40, 0}, {150, 80}, palette::INK,
                                  TextAnchor::MiddleLeft);

    GameObject& hintObject = kit.Node("BtnHint", root, {390, -700}, {160, 160});
    Image& hintImage = hintObject.AddComponent<Image>();
    hintImage.SetSprite(kit.Art("ui/btn_hint.png"));
    Button& hintButton = hintObject.AddComponent<Button>();
    hintButton.targetGraphic = Ref<Graphic>(&hintImage);
    Animator& hintAnimator = hintObject.AddComponent<Animator>();
    AddShakeStates(hintAnimator);
    HintBtn& hintBtn = hintObject.AddComponent<HintBtn>();
    hintBtn._btnHint = Ref<Button>(&hintButton);
    hintBtn._animator = Ref<Animator>(&hintAnimator);
    Image& hintHead = kit.Picture("HintBtnHead", root, "ui/hint_btn_head.png", {420, -880}, {120, 152});
    hintHead.gameObject().AddComponent<ImageScale>();
    hintHead.transform().SetPivot({45.f / 150.f, 1 - 8.f / 190.f});
    hintHead.transform().SetAnchoredPosition({395, -790});

    // The promotion clip of the maker's newest app, shown with the next button.
    Button& clip = kit.PictureButton("MyAppVideoClip", root, "ui/button_plate.png", {-380, -700}, {220, 100});
    RemoteConfigDataStore* config = RemoteConfigDataStore::Instance(world);
    kit.Label("Name", &clip.gameObject(), config ? config->OurNewAppName.Value : "Gleamwick", 40, {0, 2},
              {200, 90}, palette::WHITE);
    clip.AddListener([&world] {
            RemoteConfigDataStore* store = RemoteConfigDataStore::Instance(world);
            UrlOpener* opener = CurrentServices().urlOpener;
            if (store && opener && !store->OurNewAppStoreURL.Value.empty())
                opener->Open(store->OurNewAppStoreURL.Value);
        })
        .AddTo(clip);

    // Effects: celebration, pen-tip dust and the flying coins.
    ParticleSystem& left = MakeCracker(kit, root, "CrackerLeft", {-560, -800}, -30);
    ParticleSystem& right = MakeCracker(kit, root, "CrackerRight", {560, -800}, 30);
    GameObject& dustObject = kit.Node("Dust", root, {}, {10, 10});
    ParticleSystem& dust = dustObject.AddComponent<ParticleSystem>();
    dust.SetSprite(kit.Art("ui/dust.png"));
    dust.main.startLifetime = {0.3f, 0.6f};
    dust.main.startSpeed = {30, 90};
    dust.main.startSize = {10, 22};
    dust.main.gravity = {0, -200};
    dust.emission.rateOverTime = 0;
    dust.emission.rateOverDistance = 0.12f;
    dust.shape.shape = EmitShape::Circle;
    dust.shape.radius = 8;
    dust.colorOverLifetime.enabled = true;
    dust.colorOverLifetime.color = Gradient::FadeOut(0);
    dust.SetRaycastTarget(false);

    GameObject& coins = kit.Node("Coins", root, {}, {10, 10});
    GameObject& coinFrom = kit.Node("CoinFrom", &coins, {-70, -575}, {70, 70});
    coinFrom.AddComponent<Image>().SetSprite(kit.Art("ui/coin.png"));
    coinFrom.GetComponent<Image>()->SetRaycastTarget(false);
    coinFrom.SetActive(false);
    DiamondAnimator& diamonds = coins.AddComponent<DiamondAnimator>();
    diamonds.From = Ref<GameObject>(&coinFrom);
    diamonds.Target = Ref<GameObject>(&coinIcon.gameObject());
    (void)rewardCoin;

    // Cursors, above everything.
    Image& pencil = kit.Picture("DrawPencil", root, "ui/cursor_pencil.png", {}, {128, 128});
    pencil.transform().SetPivot({10.f / 128.f, 1 - 118.f / 128.f});
    Image& eraser = kit.Picture("Eraser", root, "ui/cursor_eraser.png", {}, {128, 128});
    eraser.transform().SetPivot({16.f / 128.f, 1 - 112.f / 128.f});
    eraser.gameObject().SetActive(false);

    // Panels.
    Image& ratingPanel = kit.Picture("RatingPanel", root, "ui/panel.png", {0, 60}, {720, 560});
    kit.Label("Title", &ratingPanel.gameObject(), "喜欢这个游戏吗？", 60, {0, 150}, {640, 100});
    kit.Label("Body", &ratingPanel.gameObject(), "给我们打个分吧！", 46, {0, 40}, {640, 90});
    Button& rateClose = kit.PictureButton("BtnClose", &ratingPanel.gameObject(), "ui/button_plate.png",
                                          {0, -150}, {300, 116});
    kit.Label("Label", &rateClose.gameObject(), "好的", 50, {0, 2}, {280, 100}, palette::WHITE);
    RatingPanel& rating = ratingPanel.gameObject().AddComponent<RatingPanel>();
    ratingPanel.gameObject().SetActive(false);
    rateClose
        .AddListener([r = Ref<RatingPanel>(&rating)] {
            if (r) r->Hide();
        })
        .AddTo(rateClose);

    GameObject& skinPanel = kit.Node("SkinGetPanel", root, {}, {720, 900});
    SkinGetPanel& skinGet = skinPanel.AddComponent<SkinGetPanel>();
    skinPanel.SetActive(false);

    // Managers of the scene.
    GameObject& managers = world.CreateObject("Managers");
    SkinImageSetter& skins = managers.AddComponent<SkinImageSetter>();
    StageListManager& stageList = managers.AddComponent<StageListManager>();
    StageFlip& pager = managers.AddComponent<StageFlip>();
    RoomManager& rooms = managers.AddComponent<RoomManager>();
    managers.AddComponent<TapticActiveManager>();
    managers.AddComponent<TimeScaler>();
    managers.AddComponent<FirebaseEventSender>();
    managers.AddComponent<Loom>();
    world.CreateObject("RewardIntegrator").AddComponent<RewardIntegrator>();
    world.CreateObject("InterfaceAdapter").AddComponent<InterfaceAdapter>();
    world.CreateObject("MaxManager").AddComponent<MaxManager>();

    // The stage records.
    std::vector<ImageSetModel> models;
    TextureLibrary* textures = world.GetSystem<TextureLibrary>();
    for (const StageRecord& record : LoadStageCatalog(textures ? textures->assetRoot() : "assets")) {
        RegisterStagePictures(world, record);
        models.push_back(MakeStageModel(kit, record, areas, telops, lines, guides));
    }
    if (models.empty()) LogError("GameScene: no stage records; the stage flow has nothing to show");

    imageSet.telopErase = Ref<GameObject>(&telopErase.gameObject());
    imageSet._lineRenderer = Ref<LineRenderer>(&stroke);
    imageSet._dustEff = Ref<ParticleSystem>(&dust);
    imageSet._lineDrawer = Ref<LineDrawer>(&drawer);
    imageSet._stageParent = Ref<GameObject>(&stageParent);

    drawer._lineRenderer = Ref<LineRenderer>(&stroke);
    drawer._dustEff = Ref<ParticleSystem>(&dust);
    drawer._drawPencil = Ref<GameObject>(&pencil.gameObject());
    drawer._eraser = Ref<GameObject>(&eraser.gameObject());
    drawer._canvas = Ref<Canvas>(&canvas);

    GameObject& managerObject = world.CreateObject("StageManager");
    StageManager& sm = managerObject.AddComponent<StageManager>();
    sm._targetImageSet = Ref<ImageSet>(&imageSet);
    sm.SetImageSetModelList(std::move(models));
    sm._dayText = Ref<Text>(&dayText);
    sm._crackers = {Ref<ParticleSystem>(&left), Ref<ParticleSystem>(&right)};
    sm._btnNext = Ref<Button>(&btnNext);
    sm._btnHint = Ref<HintBtn>(&hintBtn);
    sm._ratingPanel = Ref<RatingPanel>(&rating);
    sm._progress = Ref<PresentProgress>(&progress);
    sm._skinGetPanel = Ref<SkinGetPanel>(&skinGet);
    sm._penSkinImageSetter = Ref<SkinImageSetter>(&skins);
    sm._stageList = Ref<StageListManager>(&stageList);
    sm._pager = Ref<StageFlip>(&pager);
    sm._hintBtnHead = Ref<GameObject>(&hintHead.gameObject());
    sm._dAnim = Ref<DiamondAnimator>(&diamonds);
    sm._totalCoinText = Ref<Text>(&totalCoinText);
    sm._addCoinText = Ref<Text>(&addCoinText);
    sm._roomManager = Ref<RoomManager>(&rooms);
    sm._myAppVideoClip = Ref<Button>(&clip);
}

}  // namespace vindrel
