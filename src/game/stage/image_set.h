// ImageSet: shows the current stage. Init tears the previous stage down and builds the next
// from its record: captions, answer area, answer line and guide (made by the scene's
// _makeStageObjects), ink colour, eraser mode and the before and after pictures created from
// the resources "Stages/NNN_Before" and "Stages/NNN_After". Only the day shown has objects: the
// next Init destroys them, so the scene's size does not grow with the catalogue.
#pragma once
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/effects/line_renderer.h"
#include "engine/effects/particle_system.h"
#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "game/stage/stage_catalog.h"

namespace vindrel {

class LineDrawer;
class ImageSetModel;

// A day's scene objects, made from its record; the guide and the answer line may be absent.
struct StageObjects {
    Ref<Image> answerArea;
    Ref<GameObject> telopBefore, telopAfter;
    Ref<LineRenderer> answerLine;
    Ref<GameObject> nav;
};

class ImageSet : public Component {
  public:
    // An inclusive range; a value that is not a number is never inside. The fields are
    // declared Max first, so positional initialisation would swap the bounds: a range is made
    // only by FromMinMax (or empty, [0, 0]).
    class RangeFloat {
      public:
        float Max = 0;
        float Min = 0;

        RangeFloat() = default;
        static constexpr RangeFloat FromMinMax(float min, float max) {
            RangeFloat range;
            range.Min = min;
            range.Max = max;
            return range;
        }
        bool IsInner(float targetValue) const { return Min <= targetValue && targetValue <= Max; }
    };

    int Id = 0;
    Ref<GameObject> telopBefore, telopAfter;
    Ref<GameObject> telopErase;     // may be absent
    Ref<LineRenderer> _answerLine;  // may be absent
    Ref<GameObject> _navigation;    // may be absent
    RangeFloat DistanceRange, WidthRange, HeightRange;
    Ref<LineRenderer> _lineRenderer;
    Ref<ParticleSystem> _dustEff;
    Ref<LineDrawer> _lineDrawer;
    Ref<GameObject> _stageParent;
    Ref<Image> _successArea;
    Ref<GameObject> _stageBeforeInstance, _stageAfterInstance;
    bool _isCleared = false;
    // Makes a day's objects in the scene's containers (set by the scene); without it a day
    // has none and plays without its captions, line and guide (logged).
    std::function<StageObjects(const StageRecord&)> _makeStageObjects;

    static constexpr const char* STAGES_DIRECTORY_PATH = "Stages/";
    static constexpr const char* STAGE_BEFORE_FOOT = "_Before";
    static constexpr const char* STAGE_AFTER_FOOT = "_After";

    void Init(const ImageSetModel& model);
    void ClearCurrent();
    static std::string GetPathOfStageBefore(int id);
    static std::string GetPathOfStageAfter(int id);
    void SetNavigationActiveIfNeed(bool isActive);
    void SetImageAfter();
    void ShowAnswerLine();

  private:
    GameObject* CreatePicture(const std::string& path);
};

// One stage's record as the stage flow holds it. Its scene objects exist only while its day is
// shown (ImageSet::Init makes them, the next Init destroys them); the refs read empty otherwise.
class ImageSetModel {
  public:
    int Id = 0;
    StageRecord Record;  // what the day's objects are made from
    Ref<Image> AnswerArea;
    Ref<GameObject> TelopBefore, TelopAfter;
    Ref<LineRenderer> AnswerLine;  // may be absent
    Ref<GameObject> Nav;           // may be absent
    float NavTurn = 0;             // the guide's angle when its day was left; a day back resumes it
    ImageSet::RangeFloat DistanceRange, WidthRange, HeightRange;
    Color inkColor{0, 0, 0, 1};
    bool IsEraserStage = false;
    std::vector<std::string> PictureFiles;  // what its picture templates show, to decode ahead
};

}  // namespace vindrel
