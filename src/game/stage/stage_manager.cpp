/*
 * Carries one day from setup to the next: Init prepares a level, OnStroke judges strokes against
 * it, Succeed saves the clear and books the coins, and the next button pays them before the flow
 * comes back to Init. After a solved stroke _currentLevel already names the following day, while
 * stageId keeps naming the solved one until Init runs. Coins pass through PendingStageReward,
 * payingTo_ and the wallet subscription, so a restart can pay what never landed. The stage records
 * have to be in place before Start, which copies them into the lookup by id once.
 */
#include "game/stage/stage_manager.h"

#include <algorithm>
#include <limits>

#include "engine/log.h"
#include "engine/world.h"
#include "game/ads/reward_integrator.h"
#include "game/ads/zorva_sdk_manager.h"
#include "game/book/stage_flip.h"
#include "game/book/stage_list_manager.h"
#include "game/config/remote_config_data_store.h"
#include "game/config/static_online_params.h"
#include "game/foundation/cleared_stage_level.h"
#include "game/foundation/paid_hint_level.h"
#include "game/foundation/pending_stage_reward.h"
#include "game/foundation/singletons.h"
#include "game/foundation/total_coin.h"
#include "game/foundation/total_coin_observer.h"
#include "game/foundation/wbn_utils.h"
#include "game/meta/present_progress.h"
#include "game/meta/room_manager.h"
#include "game/meta/skin_get_panel.h"
#include "game/meta/skins.h"
#include "game/notify/firebase_event_sender.h"
#include "game/sdk/wbn_sdk_manager.h"
#include "game/stage/feedback.h"
#include "game/stage/hint_btn.h"
#include "game/stage/judge.h"
#include "game/stage/line_drawer.h"
#include "game/stage/stage_catalog.h"
#include "game/ui/game_sound.h"
#include "game/ui/rating_panel.h"
#include "game/ui/taptic_active_manager.h"

namespace vindrel {

namespace {
// Switches the component's whole game object. An empty reference is skipped, so the flow can go on
// in a scene that lacks the part.
template <class T>
void SetShown(const Ref<T>& c, bool shown) {
    if (c) c->gameObject().SetActive(shown);
}
}  // namespace

void StageManager::Awake() {
    ClaimSingleton(Singleton, *this);
}

void StageManager::Wire(StageSceneRefs refs) {
    // Assigns the base part alone, so the manager's own state, such as the level and the wrong
    // count, is untouched.
    static_cast<StageSceneRefs&>(*this) = std::move(refs);
    auto require = [](bool present, const char* name) {
        if (!present) LogError(std::string("StageManager: the scene gives no ") + name);
    };
    require(bool(_targetImageSet), "_targetImageSet");
    require(bool(_dayText), "_dayText");
    require(!_crackers.empty(), "_crackers");
    require(bool(_btnNext), "_btnNext");
    require(bool(_btnHint), "_btnHint");
    require(bool(_ratingPanel), "_ratingPanel");
    require(bool(_progress), "_progress");
    require(bool(_skinGetPanel), "_skinGetPanel");
    require(bool(_penSkinImageSetter), "_penSkinImageSetter");
    require(bool(_stageList), "_stageList");
    require(bool(_pager), "_pager");
    require(bool(_dAnim), "_dAnim");
    require(bool(_totalCoinText), "_totalCoinText");
    require(bool(_addCoinText), "_addCoinText");
    require(bool(_roomManager), "_roomManager");
    require(bool(_myAppVideoClip), "_myAppVideoClip");
}

void StageManager::Start() {
    // A manager that does not hold the singleton slot wires nothing, so one stroke or click is not
    // handled twice.
    if (Singleton.get() != this) return;
    if (TotalCoinObserver* wallet = TotalCoinObserver::Singleton.get()) {
        // One subscription serves both the label and the pending reward. It has to exist before
        // any PayReward, because OnWalletChanged is what counts the debt down.
        AddSubscription(wallet->Coin.AsObservable().Subscribe([this](int coin) {
            if (_totalCoinText) _totalCoinText->SetText(std::to_string(coin));
            OnWalletChanged(coin);
        }));
        if (_totalCoinText) _totalCoinText->SetText(std::to_string(wallet->Coin.Value()));
    }
    // List entries count from 0 and levels from 1: entry 4 opens level 5.
    if (_stageList) AddSubscription(_stageList->OnClickOne().Subscribe([this](int i) { Init(i + 1); }));
    // emplace keeps the first record when two share an Id. The dictionary holds copies, so a list
    // set after this point reaches StageIdOf, which reads the vector, but not the lookup by id.
    for (const ImageSetModel& model : std::vector<ImageSetModel>(_imageSetModels))
        _imageSetModelDic.emplace(model.Id, model);
    SetShown(_myAppVideoClip, false);
    if (_btnNext)
        _btnNext->OnClickAsObservable()
            .TakeUntilDestroy(gameObject())
            .Subscribe([this](Unit) { OnNextClicked(); })
            .AddTo(*this);
    if (_btnHint)
        AddSubscription(_btnHint->OnClickAsObservable().Subscribe([this](Unit) { OnHintClicked(); }));
    int cleared = ClearedStageLevel::Value;
    _currentLevel = cleared + 1;
    Init(cleared + 1);
    // Coins of a day solved in an earlier run that never landed (the game was closed first).
    if (const int owed = PendingStageReward::Value; owed > 0) {
        Log("StageManager: paying " + std::to_string(owed) + " coins of a solved day");
        // The whole debt goes out as one flight, with the wallet's present value as its starting
        // point.
        PayReward(owed);
    }
    if (_roomManager) _roomManager->ShowOpenBtnIfneed();
    // Strokes are heard from here on, once Init has set up a day to judge them against.
    if (LineDrawer* drawer = LineDrawer::Singleton.get())
        AddSubscription(drawer->OnDrawEnd().Subscribe([this](const DrawResult& r) { OnStroke(r); }));
}

// Resets what belongs to one attempt at a day; the start, the stage list and the move to the next
// day all come through here. payingTo_ is left alone, so coins still flying go on being counted
// after the screen has changed.
void StageManager::Init(int currentLevel) {
    Log("开始当局游戏");
    WBNSDKManager::Instance(world())->NotifyGameStart(currentLevel);
    _currentLevel = currentLevel;
    if (_addCoinText) _addCoinText->SetText("+ " + std::to_string(stageAddCoin));
    isSucceeded = false;
    // Reopens the guard that OnNextClicked closed for the solved day.
    advancing_ = false;
    if (_hintBtnHead) _hintBtnHead->SetActive(_currentLevel == 2);
    if (_penSkinImageSetter && _penSkinImageSetter->IsUnlockCompleted()) SetShown(_progress, false);
    _wrongCount = 0;
    SetShown(_btnNext, false);
    SetShown(_btnHint, true);
    if (_btnHint) _btnHint->ResetAnimation();
    WBNSDKManager::Instance(world())->LogEvent("get_tips");
    stageId = GetStageIdFromLevel(_currentLevel);
    SetDayText(_currentLevel);
    const bool playable = _imageSetModelDic.count(stageId) > 0;
    if (!playable) {
        // Only a scene built without stage records gets here; the catalogue logged why.
        LogError("StageManager: no stage record for level " + std::to_string(_currentLevel) +
                 "; nothing to play");
        SetShown(_btnHint, false);
    }
    if (_targetImageSet && playable) {
        // The guide circles while its day is shown; a day chosen again from the list goes on
        // from where it was left, as if its objects had stayed.
        if (auto left = _imageSetModelDic.find(_targetImageSet->Id); left != _imageSetModelDic.end())
            if (const Ref<GameObject>& nav = left->second.Nav)
                left->second.NavTurn = nav->transform().localRotation();
        // at() cannot throw here, since playable has just found stageId in the same map.
        ImageSetModel& model = _imageSetModelDic.at(stageId);
        // Up to this call the image set's Id still names the day being left, which is why that
        // day's guide turn is stored above and not after it.
        _targetImageSet->Init(model);
        // The model names the day's objects while they exist; the last day's read empty now.
        model.AnswerArea = _targetImageSet->_successArea;
        model.TelopBefore = _targetImageSet->telopBefore;
        model.TelopAfter = _targetImageSet->telopAfter;
        model.AnswerLine = _targetImageSet->_answerLine;
        model.Nav = _targetImageSet->_navigation;
        if (model.Nav) model.Nav->transform().SetLocalRotation(model.NavTurn);
        // With 30 records, levels 1 to 30 pass true and level 31 passes false.
        _targetImageSet->SetNavigationActiveIfNeed(int(_imageSetModels.size()) >= _currentLevel);
        if (PaidHintLevel::Value == _currentLevel) {  // paid for before a restart: still shown
            _targetImageSet->ShowAnswerLine();
            SetShown(_btnHint, false);
        }
        // Comes after the image set's Init, so the previous day's templates are let go only once
        // the new day has taken the screen.
        KeepPictures();
    }
    // Ends a celebration still running from the solved day, so it does not carry over into this
    // one.
    for (auto& cracker : _crackers)
        if (cracker) {
            cracker->Stop();
            cracker->Clear();
        }
    SetShown(_targetImageSet, playable);
    if (_progress) _progress->SetCurrentPhaseFromLevelBefore(_currentLevel);
}

// The reference points into the map or at noStage_, both members, and no entry is erased, so it
// holds as long as the manager does. What it shows changes when Init writes the day's objects into
// the record.
const ImageSetModel& StageManager::CurrentImageSetModel() const {
    auto it = _imageSetModelDic.find(stageId);
    return it != _imageSetModelDic.end() ? it->second : noStage_;
}

// Adds a log of the id list's size to StageIdOf. KeepPictures calls StageIdOf directly, so looking
// ahead logs nothing.
int StageManager::GetStageIdFromLevel(int level) {
    RemoteConfigDataStore* store = RemoteConfigDataStore::Instance(world());
    Log("idList: " +
        std::to_string(
            (store ? store->StageIdList.Value : RemoteConfigDataStore::DefaultStageIdList()).size()));
    return StageIdOf(level);
}

int StageManager::StageIdOf(int level) const {
    RemoteConfigDataStore* store = RemoteConfigDataStore::Instance(world());
    const std::vector<int>& ids =
        store ? store->StageIdList.Value : RemoteConfigDataStore::DefaultStageIdList();
    // Taken from the vector to keep the scene's order; the dictionary would give the ids sorted.
    std::vector<int> loaded;
    for (const ImageSetModel& model : _imageSetModels) loaded.push_back(model.Id);
    return StageIdForLevel(level, ids, loaded);
}

// The day on screen and the next ones keep their pictures, the others let theirs go. The next
// ones are built ahead once the page lies still (decoded on the texture library's threads), so
// turning to them decodes nothing.
void StageManager::KeepPictures() {
    // The callback holds a bare this, which works because the manager owns the cache. An id
    // without a record gives no files, so nothing is preloaded for it.
    if (!pictures_)
        pictures_ = std::make_unique<StagePictureCache>(world(), [this](int id) {
            auto it = _imageSetModelDic.find(id);
            return it != _imageSetModelDic.end() ? it->second.PictureFiles : std::vector<std::string>{};
        });
    // At level 5 with DAYS_AHEAD 2 this lists the stages of levels 5, 6 and 7. The stage on screen
    // comes first, so it is built first and never unloaded while shown.
    std::vector<int> keep{stageId};
    for (int ahead = 1; ahead <= StagePictureCache::DAYS_AHEAD; ++ahead) {
        // Subtracting on the right keeps the test itself from overflowing: one below the maximum,
        // the first day ahead is added and the second ends the loop.
        if (_currentLevel > std::numeric_limits<int>::max() - ahead) break;  // no day past the last level
        keep.push_back(StageIdOf(_currentLevel + ahead));
    }
    pictures_->Keep(std::move(keep));
    // The builder of the previous call is stopped first, so two routines never step the cache in
    // turn. Progress lives in the cache, and the new routine picks up from there.
    StopCoroutine(buildingAhead_);
    buildingAhead_ = StartCoroutine(BuildPicturesAhead());
}

Routine StageManager::BuildPicturesAhead() {
    while (_pager && _pager->flipping()) co_await NextFrame();
    while (pictures_->Step()) co_await NextFrame();
}

void StageManager::SetDayText(int level) {
    if (_dayText) _dayText->SetText("第" + std::to_string(level) + "天");
}

// The rate is held against correctRateBorder, 0.8 by default, and the distance, width and height
// against the image set's own ranges. It changes no state, so misses are counted by OnStroke, and
// the logs tell which part failed.
bool StageManager::IsSuccess(const ImageSet& imageSet, const DrawResult& result) {
    StrokeJudgement j = JudgeStroke({.DistanceRange = imageSet.DistanceRange,
                                     .WidthRange = imageSet.WidthRange,
                                     .HeightRange = imageSet.HeightRange},
                                    result, correctRateBorder);
    Log("result 01 : result.CorrectRate : " + FloatText(j.correctRate) +
        " , correctRateBorder : " + FloatText(correctRateBorder));
    Log(std::string("result 02 : inner : ") + BoolText(j.distanceInner));
    Log(std::string("result 03 : inner : ") + BoolText(j.widthInner));
    Log(std::string("result 04 : inner : ") + BoolText(j.heightInner));
    return j.Succeeded();
}

void StageManager::OnStroke(const DrawResult& r) {
    // Stored before the checks, so lastDrawResult() also reports strokes that are not judged.
    lastDrawResult_ = r;
    Log("result -> " + r.ToString() + " , isSucceeded : " + BoolText(isSucceeded));
    // Without this stop, another good stroke on a solved day would owe its coins again and save
    // the following level as cleared, as _currentLevel has already moved on.
    if (isSucceeded || !_imageSetModelDic.count(stageId)) return;
    WBNSDKManager::Instance(world())->LogEvent("stage_draw", "stage_level", std::to_string(_currentLevel));
    WBNUtils::SavePrefsIntByKeyValue("hasLoginTenjin", 10);
    if (!_targetImageSet || !IsSuccess(*_targetImageSet, r)) {
        Log("失败了--！");
        GameSound::Play(GameSound::MISS);
        // With HINT_ANIM_WC at 2 the first miss leaves the button still; the second and each later
        // one shake it until Init sets the count back to 0.
        _wrongCount += 1;
        if (_wrongCount >= HINT_ANIM_WC && _btnHint) _btnHint->Shake();
        return;
    }
    // Has to run before _currentLevel is raised below: the saved level and the level-end event
    // both take it as the day just solved.
    Succeed(*_targetImageSet);
    WBNSDKManager::Instance(world())->NotifyGameEnd(_currentLevel, true);
    if (_currentLevel >= StaticOnlineParams::NewUserPassXLevelOnlineParams().IntValue()) {
        // The mark is read before it is written, so the event goes out on the first pass and later
        // ones find 1.
        int before = WBNUtils::GetPrefsIntByKey("HasTenjinUploadPassLevelX", 0);
        WBNUtils::SavePrefsIntByKeyValue("HasTenjinUploadPassLevelX", 1);
        if (before == 0) WBNSDKManager::Instance(world())->LogEvent("new_user_pass_level");
    }
    CheckAdCount();
    // Solving level 7 leaves 8 here, the level FlipToNextStage hands to Init.
    if (_currentLevel < std::numeric_limits<int>::max()) _currentLevel += 1;  // the last day stays
    isSucceeded = true;
}

void StageManager::Succeed(ImageSet& imageSet) {
    Log("succ--------");
    SetShown(_btnHint, false);
    imageSet.SetImageAfter();
    if (_progress) _progress->SetCurrentPhaseComplete();
    for (auto& cracker : _crackers)
        if (cracker) cracker->Play();
    GameSound::Play(GameSound::SUCCESS);
    if (FirebaseEventSender* sender = FirebaseEventSender::Instance(world()))
        sender->PostLevelEnd(_currentLevel, imageSet.gameObject().name(), stageId);
    // The day's coins are owed from now on: saved with the cleared level and committed at
    // once, so a game closed before 下一关 pays them at its next start.
    const bool firstClear = ClearedStageLevel::Value < _currentLevel;
    // Replaying day 3 with 9 days cleared keeps 9 saved, though the replay still earns its coins.
    if (firstClear) ClearedStageLevel::Value = _currentLevel;
    // Added to the old value, not set, because coins of an earlier day may still be pending; the
    // sum is capped at maxValue.
    PendingStageReward::Value =
        std::min(PendingStageReward::maxValue, PendingStageReward::Value + stageAddCoin);
    // Raises the target along with the debt, or the next landing would cut the debt back to the
    // old gap. With the wallet at 46 and target 50, 4 are pending; the solve makes that 14 and the
    // target 60, and a landing at 47 leaves 13.
    if (payingTo_ >= 0)
        payingTo_ = TotalCoin::Add(payingTo_, stageAddCoin);  // a flight still landing keeps them owed
    // The progress a player minds most reaches the disk now, not at the store's next flush.
    if (Prefs().Save() && firstClear) Log("StageManager: day " + std::to_string(_currentLevel) + " saved");
    // Tied to the first clear, so replaying a gift level does not offer a skin again.
    if (firstClear) ShowSkinGetPanelIfNeed(ClearedStageLevel::Value);
    if (TapticActiveManager* taptic = TapticActiveManager::Instance(world())) taptic->Impact();
    // Due just after the skin panel, which ShowSkinPanelLater opens at 0.9 seconds.
    Invoke(&StageManager::ShowNextBtn, 1.0f);
}

void StageManager::ShowNextBtn() {
    // Compares the highest cleared level, not the day just solved.
    if (ClearedStageLevel::Value == rateLevel && _ratingPanel) _ratingPanel->Show();
    SetShown(_btnNext, true);
    RemoteConfigDataStore* store = RemoteConfigDataStore::Instance(world());
    SetShown(_myAppVideoClip, store && store->IsOurNewAppClipVisible.Value);
}

// Fills the panel with the next skin first and opens it later from a routine, so it never appears
// without its picture and id. Nothing happens when the level is no gift level or no skin is left.
void StageManager::ShowSkinGetPanelIfNeed(int level) {
    if (!_progress || !_penSkinImageSetter || !_skinGetPanel) return;
    if (!_progress->IsPresentPhase(level) || _penSkinImageSetter->IsUnlockCompleted()) return;
    std::optional<SkinImageSet> next = _penSkinImageSetter->NextSkin();
    if (!next) return;
    _skinGetPanel->SetSkinImage(next->GiftPageSprite);
    _skinGetPanel->SetCurrSkinId(next->Id);
    // The Ref is tested when the panel calls back, so a call after this manager is gone does
    // nothing.
    _skinGetPanel->SetRewardSkinWear([self = Ref<StageManager>(this)](int id) {
        if (self) self->WearNewSkin(id);
    });
    _skinGetPanel->SetSkinUnlockData([self = Ref<StageManager>(this)](int id) {
        if (self) self->SetSkinUnlockData(id);
    });
    StartCoroutine(ShowSkinPanelLater());
}

Routine StageManager::ShowSkinPanelLater() {
    co_await Seconds(0.9);
    SetShown(_skinGetPanel, true);
}

void StageManager::WearNewSkin(int _skinId) {
    Log("穿上皮肤 _skinId : " + std::to_string(_skinId));
    if (_penSkinImageSetter) _penSkinImageSetter->Select(_skinId);
}

void StageManager::SetSkinUnlockData(int _skinId) {
    Log("设置皮肤解锁 _skinId : " + std::to_string(_skinId));
    if (_penSkinImageSetter) _penSkinImageSetter->Unlock(_skinId);
}

void StageManager::OnNextClicked() {
    // The day's coins are paid once. Until the interstitial's answer moves the flow on (with no
    // SDK answer it never does, and the game stays on the solved day) presses do nothing.
    if (advancing_) return;
    advancing_ = true;
    if (_btnNext) _btnNext->SetInteractable(false);
    SetShown(_myAppVideoClip, false);
    if (!_dAnim) return;
    PayReward(stageAddCoin);
    // First() drops the subscription after one flight. Each press subscribes anew, so without it a
    // later flight would run the ad step several times.
    _dAnim->OnAnimEnd()
        .First()
        .Delay(0.2, world())
        .Subscribe([this](Unit) {
            if (_btnNext) _btnNext->SetInteractable(true);
            ShowInterstitialIfNeed();
        })
        .AddTo(*this);
}

// payingTo_ is set before any coin moves, since OnWalletChanged reads it at each change. A wallet
// of 40 and 10 coins give the target 50. Without the animator the wallet jumps there in one
// change, which clears the debt in one go.
void StageManager::PayReward(int coins) {
    TotalCoinObserver* wallet = TotalCoinObserver::Singleton.get();
    const int p = wallet ? wallet->Coin.Value() : 0;
    payingTo_ = TotalCoin::Add(p, coins);
    if (_dAnim) {
        _dAnim->PlayAnimation(p, payingTo_);
    } else if (wallet) {
        wallet->Coin.SetValue(payingTo_);
    } else {
        PendingStageReward::Value = 0;  // nowhere to pay them
        payingTo_ = -1;
    }
}

void StageManager::OnWalletChanged(int coin) {
    // Each landing moves its coin from the pending reward into the wallet in the same write
    // batch, so a kill between two landings neither loses nor repeats one.
    if (payingTo_ < 0) return;
    // With the target at 50, a wallet of 43 leaves 7 owed. max holds it at 0 if other income
    // carries the wallet past the target.
    const int left = std::max(0, payingTo_ - coin);
    // The debt is only lowered here: a wallet that falls during the flight widens the gap, and
    // that must not add coins.
    if (left < PendingStageReward::Value) PendingStageReward::Value = left;
    if (left == 0) payingTo_ = -1;
}

void StageManager::ShowInterstitialIfNeed() {
    Log("ShowInterstitialIfNeed --- 01");
    ZorvaSDKManager::Instance(world())->PlayInterstitialAd("stage_over", [self = Ref<StageManager>(this)] {
        // The answer can arrive after the scene has gone, so the manager is tested before use.
        if (!self) return;
        Log("game iv callback");
        self->FlipToNextStage();
        Log("game iv callback - 01");
        if (self->_roomManager) self->_roomManager->ShowOpenBtnIfneed();
        Log("game iv callback - 02");
    });
}

void StageManager::FlipToNextStage() {
    Log("FlipToNextStage --- 01");
    RemoteConfigDataStore* store = RemoteConfigDataStore::Instance(world());
    if (store && store->IsPagingAniActive.Value) {
        StartCoroutine(_init());
    } else {
        Log("FlipToNextStage --- 05");
        Init(_currentLevel);
    }
    Log("FlipToNextStage --- 02");
}

// The order matters: the page flip starts at the end of a frame with the solved day still on
// screen, and Init swaps the day two frame ends later. An earlier Init would start the turn with
// the new day already showing.
Routine StageManager::_init() {
    Log("_init FlipToNextStage --- 03");
    co_await Capture();
    co_await EndOfFrame();
    co_await EndOfFrame();
    Init(_currentLevel);
    Log("_init FlipToNextStage --- 04");
}

Routine StageManager::Capture() {
    co_await EndOfFrame();
    if (_pager) _pager->FlipRightPage();
}

void StageManager::OnHintClicked() {
    WBNSDKManager::Instance(world())->LogEvent("click_tips", "stage_level", std::to_string(_currentLevel));
    // Shared by the free and the paid path. It is copied into the reward callback, so it holds a
    // Ref and tests it instead of relying on this.
    auto show = [self = Ref<StageManager>(this)] {
        if (!self) return;
        if (self->_targetImageSet) self->_targetImageSet->ShowAnswerLine();
        SetShown(self->_btnHint, false);
    };
    // Levels 1 and 2 show the answer at once; from level 3 on it waits for the reward callback.
    if (_currentLevel > 2) {
        if (RewardIntegrator* reward = RewardIntegrator::Singleton.get())
            reward->ShowReward("get_tips", [show, self = Ref<StageManager>(this)] {
                // Paid with a video: kept for the day, committed at once.
                if (self) {
                    // A single level is remembered, so a hint paid for on day 8 replaces the
                    // record of day 7. Init compares it with the level it opens.
                    PaidHintLevel::Value = self->_currentLevel;
                    Prefs().Save();
                }
                show();
            });
    } else {
        show();
    }
}

// Adds the saved video and interstitial counts: 3 and 4 reach a threshold of 7. The mark is saved
// along with the event, so later solves return early.
void StageManager::CheckAdCount() {
    int v = WBNUtils::GetPrefsIntByKey("Yomble_VideoShowCount", 0);
    int i = WBNUtils::GetPrefsIntByKey("Yomble_IntersitialShowCount", 0);
    if (v + i < StaticOnlineParams::NewUserAdsCountOnlineParams().IntValue() ||
        WBNUtils::GetPrefsIntByKey("PassLv&AdCount_Log", 0) != 0)
        return;
    WBNUtils::SavePrefsIntByKeyValue("PassLv&AdCount_Log", 1);
    WBNSDKManager::Instance(world())->LogEvent("Passlevel&Count_Video");
}

}  // namespace vindrel
