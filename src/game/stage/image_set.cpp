/*
 * Swaps the objects of one stage for those of the next and switches them between the unsolved and
 * the solved look. Init clears the old stage first, then takes the new objects from the maker
 * callback, hands ink and eraser mode to the drawing parts, and creates both pictures.
 * SetImageAfter later flips what Init set up. References may be empty throughout, so showing and
 * hiding goes through helpers that skip an empty one.
 */
#include "game/stage/image_set.h"

#include <fmt/format.h>

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "game/stage/line_drawer.h"

namespace vindrel {

namespace {
void SetActive(const Ref<GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}
// For references to components: it switches the whole object that carries the component. A
// Ref<GameObject> takes the plain overload above.
template <class T>
void SetActive(const Ref<T>& component, bool active) {
    if (component) component->gameObject().SetActive(active);
}
}  // namespace

std::string ImageSet::GetPathOfStageBefore(int id) {
    // The id is padded to three digits: 7 gives "Stages/007_Before".
    return fmt::format("{}{:03d}{}", STAGES_DIRECTORY_PATH, id, STAGE_BEFORE_FOOT);
}

std::string ImageSet::GetPathOfStageAfter(int id) {
    return fmt::format("{}{:03d}{}", STAGES_DIRECTORY_PATH, id, STAGE_AFTER_FOOT);
}

// Hidden at once, gone at the end of the frame.
void ImageSet::ClearCurrent() {
    _isCleared = false;
    auto destroy = [this](GameObject* object) {
        if (!object) return;
        object->SetActive(false);
        world().Destroy(*object);
    };
    destroy(_navigation.get());
    destroy(telopBefore.get());
    destroy(telopAfter.get());
    destroy(_answerLine ? &_answerLine->gameObject() : nullptr);
    destroy(_successArea ? &_successArea->gameObject() : nullptr);
    destroy(_stageBeforeInstance.get());
    destroy(_stageAfterInstance.get());
    // The objects live on until the end of the frame, so the references are emptied here;
    // otherwise a stage built without a maker would go on using the old ones.
    _navigation.Reset();
    telopBefore.Reset();
    telopAfter.Reset();
    _answerLine.Reset();
    _successArea.Reset();
    _stageBeforeInstance.Reset();
    _stageAfterInstance.Reset();
}

GameObject* ImageSet::CreatePicture(const std::string& path) {
    GameObject* parent = _stageParent ? _stageParent.get() : &gameObject();
    if (GameObject* tpl = world().resources().Load(path)) return &world().Instantiate(*tpl, parent);
    // A stage without its picture stays playable on a plain sheet.
    LogError("ImageSet: no stage picture at " + path);
    // Named after the last part of the path, "007_Before" for "Stages/007_Before". A path without
    // a slash is used whole, since npos + 1 wraps to 0.
    GameObject& blank = world().CreateObject(path.substr(path.rfind('/') + 1), parent);
    blank.transform().SetSizeDelta({1000, 1000});
    Image& sheet = blank.AddComponent<Image>();
    sheet.SetColor(Color::FromRgba(0xF4EBDCFF));
    // The sheet is only a backdrop and must not take pointer hits.
    sheet.SetRaycastTarget(false);
    return &blank;
}

void ImageSet::Init(const ImageSetModel& model) {
    ClearCurrent();
    Id = model.Id;
    // Without a maker the references stay as ClearCurrent left them, empty, and the calls below
    // pass over them.
    if (_makeStageObjects) {
        StageObjects objects = _makeStageObjects(model.Record);
        telopBefore = objects.telopBefore;
        telopAfter = objects.telopAfter;
        _answerLine = objects.answerLine;
        _successArea = objects.answerArea;
        _navigation = objects.nav;
    } else {
        LogError(fmt::format(
            "ImageSet: nothing makes the objects of stage {:03d}; it shows its pictures only", Id));
    }
    DistanceRange = model.DistanceRange;
    WidthRange = model.WidthRange;
    HeightRange = model.HeightRange;

    SetActive(_successArea, true);
    SetActive(telopBefore, true);
    SetActive(telopAfter, false);
    if (_lineRenderer) {
        _lineRenderer->SetStartColor(model.inkColor);
        _lineRenderer->SetEndColor(model.inkColor);
    }
    if (_dustEff) _dustEff->SetStartColor(model.inkColor);
    if (_lineDrawer) _lineDrawer->SetIsEraserStage(model.IsEraserStage);

    GameObject* before = CreatePicture(GetPathOfStageBefore(Id));
    _stageBeforeInstance = Ref<GameObject>(before);
    // Created now but hidden, so solving the stage only has to switch the two pictures.
    GameObject* after = CreatePicture(GetPathOfStageAfter(Id));
    _stageAfterInstance = Ref<GameObject>(after);
    after->SetActive(false);
    if (telopErase) telopErase->SetActive(model.IsEraserStage);
}

void ImageSet::SetNavigationActiveIfNeed(bool isActive) {
    SetActive(_navigation, isActive);
}

// Swaps captions and pictures and hides the aids of the unsolved stage. The objects stay alive
// until ClearCurrent, which also takes the cleared flag back.
void ImageSet::SetImageAfter() {
    _isCleared = true;
    SetActive(telopBefore, false);
    SetActive(telopAfter, true);
    SetActive(_answerLine, false);
    SetActive(_navigation, false);
    SetActive(_stageBeforeInstance, false);
    SetActive(_stageAfterInstance, true);
    SetActive(telopErase, false);
}

void ImageSet::ShowAnswerLine() {
    SetActive(_answerLine, true);
}

}  // namespace vindrel
