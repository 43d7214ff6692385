// StageManager: the controller of the game scene. It maps levels to stages, starts each
// stage, judges every stroke the line drawer reports, and on success runs the reward
// sequence: after picture, celebration, saved cleared level, gift and pen-skin offer, the
// next button, the flying coins, the interstitial and the move to the next stage. It also
// runs the hint button and sends the stage's analytics events.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/effects/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/world_slot.h"
#include "game/stage/draw_result.h"
#include "game/stage/image_set.h"
#include "game/stage/stage_picture_cache.h"

namespace vindrel {

class HintBtn;
class RatingPanel;
class PresentProgress;
class SkinGetPanel;
class SkinImageSetter;
class StageListManager;
class StageFlip;
class DiamondAnimator;
class RoomManager;

// The scene references of the stage flow, set up by the scene: the game scene's assembly
// fills one by name (designated initialisers, in this order) and hands it to
// StageManager::Wire in one call. StageManager's own code reads them as its fields.
struct StageSceneRefs {
    Ref<ImageSet> _targetImageSet;
    std::vector<ImageSetModel> _imageSetModels;
    Ref<Text> _dayText;
    std::vector<Ref<ParticleSystem>> _crackers;
    Ref<Button> _btnNext;
    Ref<HintBtn> _btnHint;
    Ref<RatingPanel> _ratingPanel;
    Ref<PresentProgress> _progress;
    Ref<SkinGetPanel> _skinGetPanel;
    Ref<SkinImageSetter> _penSkinImageSetter;
    Ref<StageListManager> _stageList;
    Ref<StageFlip> _pager;
    Ref<GameObject> _hintBtnHead;  // may be absent
    Ref<DiamondAnimator> _dAnim;
    Ref<Text> _totalCoinText;
    Ref<Text> _addCoinText;
    Ref<RoomManager> _roomManager;
    Ref<Button> _myAppVideoClip;
};

class StageManager : public Component, public StageSceneRefs {
  public:
    static constexpr WorldSlot<StageManager> Singleton{};
    float correctRateBorder = 0.8f;
    int stageId = 0;
    int rateLevel = 4;
    static constexpr int HINT_ANIM_WC = 2;
    static constexpr int stageAddCoin = 10;

    bool isSucceeded = false;

    // Takes the scene's references before the first frame; each required one that is missing
    // is logged (the flow then skips what needs it).
    void Wire(StageSceneRefs refs);
    const std::vector<ImageSetModel>& ImageSetModelList() const { return _imageSetModels; }
    void SetImageSetModelList(std::vector<ImageSetModel> list) { _imageSetModels = std::move(list); }
    ImageSet* CurrentImageSet() const { return _targetImageSet.get(); }
    // An empty record when the scene holds none for `stageId` (a scene without stages).
    const ImageSetModel& CurrentImageSetModel() const;

    void Init(int currentLevel);
    int GetStageIdFromLevel(int level);
    void SetDayText(int level);
    bool IsSuccess(const ImageSet& imageSet, const DrawResult& result);
    void Succeed(ImageSet& imageSet);
    void ShowNextBtn();
    void ShowSkinGetPanelIfNeed(int level);
    void WearNewSkin(int _skinId);
    void SetSkinUnlockData(int _skinId);
    void CheckAdCount();
    void ShowInterstitialIfNeed();
    void FlipToNextStage();

    int currentLevel() const { return _currentLevel; }
    int wrongCount() const { return _wrongCount; }
    const DrawResult& lastDrawResult() const { return lastDrawResult_; }

  protected:
    void Awake() override;
    void Start() override;

  private:
    void OnStroke(const DrawResult& result);
    void OnNextClicked();
    // Flies `coins` into the wallet, lowering the pending reward with each landing.
    void PayReward(int coins);
    void OnWalletChanged(int coin);
    void OnHintClicked();
    Routine _init();
    Routine Capture();
    Routine ShowSkinPanelLater();
    int StageIdOf(int level) const;
    void KeepPictures();
    Routine BuildPicturesAhead();

    std::map<int, ImageSetModel> _imageSetModelDic;
    ImageSetModel noStage_;
    int _wrongCount = 0;
    bool advancing_ = false;  // the next button paid the day's coins; waiting for the next stage
    int payingTo_ = -1;       // the wallet's value once the coins in flight have landed; -1: none
    int _currentLevel = 0;
    DrawResult lastDrawResult_;
    std::unique_ptr<StagePictureCache> pictures_;
    RoutineHandle buildingAhead_;
};

}  // namespace vindrel
