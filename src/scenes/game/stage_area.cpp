/*
 * Creates the objects a stage is played on and returns references to them, so that other code can
 * fill the containers and drive the drawing. The picture, its answer containers, the reveal and
 * the stroke sit under one Stage node and share its centre and size, while the captions and the
 * drawing surface hang directly from the root. The drawer and the reveal are linked both ways
 * here. BuildDrawCursors is a separate call, because sibling order decides what covers what.
 */
#include "scenes/game/stage_area.h"

#include "engine/effects/line_renderer.h"
#include "game/stage/eraser_reveal.h"
#include "game/stage/image_set.h"
#include "game/stage/line_drawer.h"
#include "game/stage/stage_catalog.h"
#include "scenes/scene_kit.h"

namespace vindrel {

namespace {
constexpr Vec2 PICTURE_CENTRE{0, 90};
}

StageAreaRefs BuildStageArea(SceneKit& kit, GameObject& root) {
    // Captions above the picture, then the picture with everything laid over it.
    GameObject& telops = kit.Node("Telops", &root, {0, 675}, {1000, 110});
    GameObject& stage = kit.Node("Stage", &root, PICTURE_CENTRE, {PICTURE_SIZE, PICTURE_SIZE});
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
    GameObject& drawerObject = kit.Node("LineDrawer", &root, {}, {REFERENCE_WIDTH, REFERENCE_HEIGHT});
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
    // The two components need each other: the reveal reads the drawer and the picture set, and the
    // drawer holds the reveal's object. Both must exist before the links can be set.
    reveal._lineDrawer = Ref<LineDrawer>(&drawer);
    reveal._imageSet = Ref<ImageSet>(&imageSet);
    reveal._image = Ref<Image>(&revealImage);
    drawer._eraserMasked = Ref<GameObject>(&revealObject);
    GameObject& strokeObject = kit.Node("Stroke", &stage, {}, {PICTURE_SIZE, PICTURE_SIZE});
    LineRenderer& stroke = strokeObject.AddComponent<LineRenderer>();
    stroke.SetWidth(16, 16);
    stroke.SetRaycastTarget(false);
    // Keeps the stroke above the other children of Stage. A child added to Stage later would land
    // after it and cover it.
    stroke.gameObject().SetAsLastSibling();
    return {imageSet, stageParent, telops, areas, lines, guides, telopErase, stroke, drawer};
}

DrawCursorRefs BuildDrawCursors(SceneKit& kit, GameObject& root) {
    Image& pencil = kit.Picture("DrawPencil", &root, "ui/cursor_pencil.png", {}, {128, 128});
    // Puts the object's position on image pixel (10, 118), counted from the top left. Pivots count
    // y from the bottom, hence 1 - 118/128, about 0.08. The eraser below uses pixel (16, 112),
    // which gives 0.125 on both axes.
    pencil.transform().SetPivot({10.f / 128.f, 1 - 118.f / 128.f});
    Image& eraser = kit.Picture("Eraser", &root, "ui/cursor_eraser.png", {}, {128, 128});
    eraser.transform().SetPivot({16.f / 128.f, 1 - 112.f / 128.f});
    eraser.gameObject().SetActive(false);
    return {pencil.gameObject(), eraser.gameObject()};
}

}  // namespace vindrel
