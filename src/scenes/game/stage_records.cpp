/*
 * Loads the stage catalog and prepares what the stage flow needs from it. For each record
 * BuildStageRecords registers the picture templates and makes a model with the judging ranges,
 * ink, eraser flag and file list. It also gives the ImageSet a callback that builds a day's scene
 * objects on demand, so the cost of those objects is not paid for the whole catalog at start. The
 * callback puts them in the containers from BuildStageArea, which therefore has to run first.
 */
#include "scenes/game/stage_records.h"

#include <fmt/format.h>

#include "engine/effects/line_renderer.h"
#include "engine/log.h"
#include "engine/render/texture_library.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "game/stage/feedback.h"
#include "game/stage/stage_catalog.h"
#include "scenes/game/stage_area.h"
#include "scenes/game/stage_pictures.h"
#include "scenes/scene_kit.h"

namespace vindrel {

namespace {

// Used twice: BuildStageRecords names this layer in the world and MakeStageObjects puts the answer
// areas on it. Both must keep the same number.
constexpr int CORRECT_AREA_LAYER = 8;

ImageSet::RangeFloat ToRange(const StageRecord::Range& range) {
    return ImageSet::RangeFloat::FromMinMax(range.min, range.max);
}

// One stage record as the stage flow holds it; its objects are made when its day is shown.
ImageSetModel MakeStageModel(const StageRecord& r) {
    ImageSetModel m;
    m.Id = r.id;
    m.Record = r;
    m.DistanceRange = ToRange(r.distance);
    m.WidthRange = ToRange(r.width);
    m.HeightRange = ToRange(r.height);
    m.inkColor = r.ink;
    m.IsEraserStage = r.eraser;
    m.PictureFiles = StagePictureTemplateFiles(r);
    return m;
}

// A day's objects, each in its container of the stage area, hidden until ImageSet shows them:
// answer area, captions, answer line and guide.
StageObjects MakeStageObjects(World& world, const StageRecord& r, const Ref<GameObject>& areas,
                              const Ref<GameObject>& telops, const Ref<GameObject>& lines,
                              const Ref<GameObject>& guides) {
    SceneKit kit(world);
    StageObjects made;
    // Padded to three digits, so record 7 gives names such as AnswerArea007.
    const std::string id = fmt::format("{:03d}", r.id);

    GameObject& answerArea = kit.Node("AnswerArea" + id, areas.get(), {}, {PICTURE_SIZE, PICTURE_SIZE});
    answerArea.SetLayer(CORRECT_AREA_LAYER);
    Image& areaImage = answerArea.AddComponent<Image>();
    areaImage.SetColor({1, 1, 1, 0});  // invisible; only the ray cast sees it
    std::vector<std::vector<Vec2>> polygons;
    for (auto& polygon : r.answerArea) {
        std::vector<Vec2> local;
        // The record keeps its points in picture pixels, but the hit test works in the node's
        // local space. The node has the picture's size and no offset, so PictureToLocal is enough.
        for (Vec2 p : polygon) local.push_back(PictureToLocal(p));
        polygons.push_back(std::move(local));
    }
    areaImage.SetHitPolygons(polygons);
    answerArea.SetActive(false);
    made.answerArea = Ref<Image>(&areaImage);

    Text& before = kit.Label("TelopBefore" + id, telops.get(), r.captionBefore, 64, {}, {1000, 110});
    before.gameObject().SetActive(false);
    Text& after = kit.Label("TelopAfter" + id, telops.get(), r.captionAfter, 64, {}, {1000, 110},
                            Color::FromRgba(0xC0503AFF));
    after.gameObject().SetActive(false);
    made.telopBefore = Ref<GameObject>(&before.gameObject());
    made.telopAfter = Ref<GameObject>(&after.gameObject());

    GameObject& lineObject = kit.Node("AnswerLine" + id, lines.get(), {}, {PICTURE_SIZE, PICTURE_SIZE});
    LineRenderer& line = lineObject.AddComponent<LineRenderer>();
    line.SetUseWorldSpace(false);
    std::vector<Vec3> points;
    for (Vec2 p : r.answerLine) points.push_back(Vec3(PictureToLocal(p)));
    line.SetPositions(points);
    // An eraser stage gets a wide blue band, 40 units at 75% opacity; any other stage gets an 18
    // unit line in the record's own ink.
    Color hint = r.eraser ? Color::FromRgba(0x6A8CC8FF) : r.ink;
    if (r.eraser) hint.a = 0.75f;  // the rub shows what lies under it
    line.SetStartColor(hint);
    line.SetEndColor(hint);
    line.SetWidth(r.eraser ? 40 : 18, r.eraser ? 40 : 18);
    line.curve = true;  // drawn as a hand would; the points stay the record's, for judging
    line.SetRaycastTarget(false);
    lineObject.SetActive(false);
    made.answerLine = Ref<LineRenderer>(&line);

    // A record without a guide leaves made.nav empty, so users of StageObjects must allow for
    // that.
    if (r.guide) {
        GameObject& nav = kit.Node("Nav" + id, guides.get(), PictureToLocal(r.guide->center), {10, 10});
        Image& finger = kit.Picture("Finger", &nav, "ui/finger_nav.png", {r.guide->radius, 0}, {112, 142});
        // Pivots are fractions, so 45/150 and 8/190 hold although the picture is drawn at 112 x
        // 142: the point lies about 34 units from the left and 6 below the top.
        finger.transform().SetPivot({45.f / 150.f, 1 - 8.f / 190.f});  // the fingertip circles
        nav.AddComponent<FingerNav>().finger = Ref<GameObject>(&finger.gameObject());
        nav.SetActive(false);
        made.nav = Ref<GameObject>(&nav);
    }
    return made;
}

}  // namespace

std::vector<ImageSetModel> BuildStageRecords(SceneKit& kit, const StageAreaRefs& area) {
    World& world = kit.world();
    world.DefineLayer(CORRECT_AREA_LAYER, "CorrectArea");
    std::vector<ImageSetModel> models;
    TextureLibrary* textures = world.GetSystem<TextureLibrary>();
    // Without a texture library the catalog is still read, from the relative folder "assets".
    for (const StageRecord& record : LoadStageCatalog(textures ? textures->assetRoot() : "assets")) {
        RegisterStagePictures(world, record);
        models.push_back(MakeStageModel(record));
    }
    // Outlives this call, so it captures Refs to the four containers and not the area struct,
    // whose lifetime is the caller's. The world is captured by reference and must outlive the
    // ImageSet's use of the callback.
    area.imageSet._makeStageObjects = [&world, areas = Ref<GameObject>(&area.answerAreas),
                                       telops = Ref<GameObject>(&area.telops),
                                       lines = Ref<GameObject>(&area.answerLines),
                                       guides = Ref<GameObject>(&area.guides)](const StageRecord& record) {
        return MakeStageObjects(world, record, areas, telops, lines, guides);
    };
    // An empty catalog is logged but not fatal: the empty list is still returned, and callers must
    // cope with it.
    if (models.empty()) LogError("GameScene: no stage records; the stage flow has nothing to show");
    return models;
}

}  // namespace vindrel
