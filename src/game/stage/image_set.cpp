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
template <class T>
void SetActive(const Ref<T>& component, bool active) {
    if (component) component->gameObject().SetActive(active);
}
}  // namespace

std::string ImageSet::GetPathOfStageBefore(int id) {
    return fmt::format("{}{:03d}{}", STAGES_DIRECTORY_PATH, id, STAGE_BEFORE_FOOT);
}

std::string ImageSet::GetPathOfStageAfter(int id) {
    return fmt::format("{}{:03d}{}", STAGES_DIRECTORY_PATH, id, STAGE_AFTER_FOOT);
}

void ImageSet::ClearCurrent() {
    _isCleared = false;
    SetActive(_navigation, false);
    SetActive(telopBefore, false);
    SetActive(telopAfter, false);
    SetActive(_answerLine, false);
    SetActive(_successArea, false);
    if (_stageBeforeInstance) world().Destroy(*_stageBeforeInstance);
    if (_stageAfterInstance) world().Destroy(*_stageAfterInstance);
    _stageBeforeInstance.Reset();
    _stageAfterInstance.Reset();
}

GameObject* ImageSet::CreatePicture(const std::string& path) {
    GameObject* parent = _stageParent ? _stageParent.get() : &gameObject();
    if (GameObject* tpl = world().resources().Load(path)) return &world().Instantiate(*tpl, parent);
    // A stage without its picture stays playable on a plain sheet.
    LogError("ImageSet: no stage picture at " + path);
    GameObject& blank = world().CreateObject(path.substr(path.rfind('/') + 1), parent);
    blank.transform().SetSizeDelta({1000, 1000});
    Image& sheet = blank.AddComponent<Image>();
    sheet.SetColor(Color::FromRgba(0xF4EBDCFF));
    sheet.SetRaycastTarget(false);
    return &blank;
}

void ImageSet::Init(const ImageSetModel& model) {
    ClearCurrent();
    Id = model.Id;
    telopBefore = model.TelopBefore;
    telopAfter = model.TelopAfter;
    _answerLine = model.AnswerLine;
    _successArea = model.AnswerArea;
    _navigation = model.Nav;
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
    GameObject* after = CreatePicture(GetPathOfStageAfter(Id));
    _stageAfterInstance = Ref<GameObject>(after);
    after->SetActive(false);
    if (telopErase) telopErase->SetActive(model.IsEraserStage);
}

void ImageSet::SetNavigationActiveIfNeed(bool isActive) {
    SetActive(_navigation, isActive);
}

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
