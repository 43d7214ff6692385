// The stage area of the game screen: the captions row, the picture with the containers the
// stage records fill (answer areas, answer lines, guides), the eraser caption and reveal, the
// stroke, and the drawing surface over the whole canvas. The drawer's cursors are built apart
// (BuildDrawCursors), above the rest of the screen.
#pragma once

namespace vindrel {

class GameObject;
class ImageSet;
class LineDrawer;
class LineRenderer;
class SceneKit;
class Text;

struct StageAreaRefs {
    ImageSet& imageSet;
    GameObject& stageParent;  // where the stage pictures are created
    GameObject &telops, &answerAreas, &answerLines, &guides;
    Text& telopErase;
    LineRenderer& stroke;
    LineDrawer& drawer;
};

StageAreaRefs BuildStageArea(SceneKit& kit, GameObject& root);

struct DrawCursorRefs {
    GameObject& pencil;
    GameObject& eraser;
};

DrawCursorRefs BuildDrawCursors(SceneKit& kit, GameObject& root);

}  // namespace vindrel
