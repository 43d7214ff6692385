/*
 * Runs the room screen from start-up to purchase. Start wires the buttons, draws the state for the
 * saved RoomLevel and subscribes to the wallet, so a coin change refreshes badge, buy button and
 * coin label. SetBuyBtnState picks between coin mode and free-unlock mode and leaves the choice in
 * _rewardOn, which OnBuyClicked reads at the tap. Both ways of getting an item store the new
 * RoomLevel first and then call ActivateNewRoomItem, which relies on that order.
 */
#include "game/meta/room_manager.h"

#include <algorithm>
#include <limits>

#include "engine/effects/animator.h"
#include "engine/effects/particle_system.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "game/ads/reward_integrator.h"
#include "game/config/remote_config_data_store.h"
#include "game/foundation/cleared_stage_level.h"
#include "game/foundation/room_level.h"
#include "game/foundation/total_coin.h"
#include "game/foundation/total_coin_observer.h"
#include "game/notify/firebase_event_sender.h"
#include "game/sdk/wbn_sdk_manager.h"
#include "game/ui/game_sound.h"

namespace vindrel {

namespace {

constexpr int ITEM_PRICE_STEP = 100;
constexpr const char* BUY_NORMAL_STATE = "Normal";

template <class T>
void SetShown(const Ref<T>& c, bool shown) {
    if (c) c->gameObject().SetActive(shown);
}

template <class T>
bool ShownInHierarchy(const Ref<T>& c) {
    return c && c->gameObject().activeInHierarchy();
}

}  // namespace

// Both ends are inclusive: StartLevel 2 with EndLevel 4 shows the object at levels 2, 3 and 4, and
// with EndLevel -1 it stays shown from level 2 on.
void RoomManager::VisibleSet::SetVisibleFromLevel(int level) const {
    if (Item) Item->SetActive(level >= StartLevel && (EndLevel >= level || EndLevel < 0));
}

void RoomManager::Start() {
    // The open button follows the configured first level, now or once the values are in.
    if (RemoteConfigDataStore* store = RemoteConfigDataStore::Instance(world())) {
        if (store->IsAlreadyFetched()) {
            ShowOpenBtnIfneed();
        } else {
            store->OnFetched.push_back([self = Ref<RoomManager>(this)] {
                if (self) self->Invoke(&RoomManager::ShowOpenBtnIfneed, 0.05f);
            });
        }
    }

    // Must stay ahead of the rest of Start: the badge, the items and the visible sets below read
    // RoomLevel.
    if (_forDebug && _forDebugRoomLevelReset) RoomLevel::Value = 0;
    const int balance = Balance();
    if (_roomTotalCoin) _roomTotalCoin->SetText(std::to_string(balance));
    SetBadge(balance);
    if (TotalCoinObserver* wallet = TotalCoinObserver::Singleton.In(world()).get()) {
        // Pairwise needs two values before it gives a pair, so the first balance is written by
        // hand above and this handles the changes after it. p.first is the old balance, p.second
        // the new one.
        AddSubscription(
            wallet->Coin.Pairwise().Subscribe([self = Ref<RoomManager>(this)](std::pair<int, int> p) {
                if (!self) return;
                self->SetBadge(p.second);
                self->SetBuyBtnState(RoomLevel::Value + 1);
                self->StartCoroutine(self->AnimateCoinCount(p.first, p.second, 1.0f));
            }));
    } else {
        LogWarning("RoomManager: no wallet in the scene; the room cannot be bought");
    }

    const Ref<RoomManager> self(this);
    if (_roomOpenBtn)
        AddSubscription(_roomOpenBtn->AddListener([self] {
            if (self) self->OnOpenClicked();
        }));
    if (_roomCloseBtn)
        AddSubscription(_roomCloseBtn->AddListener([self] {
            if (self) self->OnCloseClicked();
        }));
    if (_buyBtn)
        AddSubscription(_buyBtn->AddListener([self] {
            if (self) self->OnBuyClicked();
        }));

    const int level = RoomLevel::Value;
    // Element i holds item i + 1, so level 2 shows elements 0 and 1 and hides the rest.
    for (int i = 0; i < itemCount(); ++i) SetShown(_roomItems[i], i < level);
    ShowVisibleSets(level);
}

void RoomManager::ShowOpenBtnIfneed() {
    Log("ShowOpenBtnIfneed");
    SetShown(_roomOpenBtn, false);
    int cleared = ClearedStageLevel::Value;
    Log("cleared: " + std::to_string(cleared));
    RemoteConfigDataStore* store = RemoteConfigDataStore::Instance(world());
    // Without a store the first level falls back to 11.
    float first = store ? store->RoomBtnFirstShow.Value : 11.0f;
    Log("roomfirst: " + FloatText(first));
    // cleared + 1 is the level the player is on. With a first level of 11, cleared 9 gives 11 > 10
    // and the button stays hidden; cleared 10 gives 11 > 11, which is false, and it is shown.
    if (first > float(cleared + 1)) return;
    Log(std::string("ShowOpenBtnIfneed: ") + BoolText(true));
    SetShown(_roomOpenBtn, true);
}

int RoomManager::CalcNeedCoin(int nextLevel) const {
    if (_forDebug) return 1;
    // Widened before multiplying, since an int product could overflow: item 30,000,000 would cost
    // 3,000,000,000, which the clamp turns into 2,147,483,647.
    const long long price = static_cast<long long>(ITEM_PRICE_STEP) * nextLevel;
    return static_cast<int>(
        std::clamp<long long>(price, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Example with 10 items and 250 coins: item 3 costs 300, so the button offers the free unlock and
// can be pressed. Once that unlock is used, _buyReward is true and item 4 shows its price of 400
// on a disabled button. With 450 coins it would be enabled in coin mode.
void RoomManager::SetBuyBtnState(int nextLevel) {
    const int price = CalcNeedCoin(nextLevel);
    if (_needCoinText) _needCoinText->SetText(std::to_string(price));
    const bool itemLeft = nextLevel <= itemCount();
    const bool affordable = Balance() >= price && itemLeft;
    // Coin mode, available only when affordable; else one free unlock per opening.
    const bool available = affordable || (!_buyReward && itemLeft);
    // Coin mode also covers the two cases where nothing can be bought: the free unlock is used up,
    // or no item is left. The button then shows a price but is disabled.
    if (affordable || _buyReward || !itemLeft) {
        SetShown(_coinImage, true);
        SetShown(_rewardImage, false);
        _rewardOn = false;
    } else {
        SetShown(_coinImage, false);
        SetShown(_rewardImage, true);
        if (_needCoinText) _needCoinText->SetText(_rewardWord);
        _rewardOn = true;
        // Reports the offer only while it can be seen. OnOpenClicked calls this method before it
        // activates the panels, so it makes its own report afterwards.
        if (gameObject().activeInHierarchy() && ShownInHierarchy(_rewardImage))
            WBNSDKManager::Instance(world())->LogRewardAdBtnShow(REWARD_POSITION);
    }
    if (_buyBtn) _buyBtn->SetInteractable(available);
    // nextLevel is the item on offer, so the number already bought is one less.
    ShowProgress(nextLevel - 1);
    if (!_buyBtnAnim) return;
    if (available) {
        _buyBtnAnim->SetSpeed(1);
    } else {
        // Rewinds to the start of the state and then stops the clock, so a disabled button rests
        // in its normal pose instead of freezing in the middle of a pulse.
        _buyBtnAnim->Play(BUY_NORMAL_STATE, 0, 0);
        _buyBtnAnim->SetSpeed(0);
    }
}

// level counts from 1. The caller must have stored the new RoomLevel already, because the visible
// sets below are chosen from the saved value and not from this parameter.
void RoomManager::ActivateNewRoomItem(int level) {
    if (level < 1 || level > itemCount() || !_roomItems[level - 1]) {
        LogWarning("RoomManager: no room item " + std::to_string(level));
        return;
    }
    GameObject& item = _roomItems[level - 1]->gameObject();
    item.SetActive(true);
    GameSound::Play(GameSound::PURCHASE);
    ShowVisibleSets(RoomLevel::Value);
    if (_newItemEff) {
        // Looks through direct children only; if several carry the name, the last one wins.
        // Without one the effect plays at the item's own position.
        GameObject* at = nullptr;
        for (size_t i = 0; i < item.childCount(); ++i)
            if (item.GetChild(i)->name() == CRACKER_POS) at = item.GetChild(i);
        _newItemEff->transform().SetPosition((at ? *at : item).transform().position());
        // A burst still flying from a quick earlier purchase gets a new one at the new place.
        _newItemEff->Stop();
        _newItemEff->Play();
    }
    if (FirebaseEventSender* sender = FirebaseEventSender::Instance(world()))
        sender->PostEventOnBuyRoomItem(level);
}

// The text follows elapsed time, not a step per frame: from 500 to 200, halfway through, it reads
// 350. The last pass has t clamped to 1 and so writes next exactly. The subtraction is done in
// double because next - prev could overflow an int. A duration of 0 writes nothing.
Routine RoomManager::AnimateCoinCount(int prev, int next, float duration) {
    const double start = time().time;
    while (time().time - start < duration) {
        co_await NextFrame();
        const double t = std::clamp((time().time - start) / duration, 0.0, 1.0);
        if (_roomTotalCoin)
            _roomTotalCoin->SetText(std::to_string(static_cast<long long>(prev + (double(next) - prev) * t)));
    }
}

// The old character goes first, so each early return below leaves the room without one. The empty
// checks also protect Pick, which cannot take a count of 0.
void RoomManager::ShowRoomCharacter() {
    if (roomCharacter) world().Destroy(*roomCharacter);
    roomCharacter = {};
    if (roomCharacterPositionList.empty()) return;
    // The frame of the opening varies the choice between openings and between runs.
    random_.Reseed(characterSeed ^ static_cast<uint32_t>(time().frameCount));
    const RoomCharacterPosition& place =
        roomCharacterPositionList[Pick(int(roomCharacterPositionList.size()))];
    if (place.characterTemplates.empty()) return;
    const Ref<GameObject>& chosen = place.characterTemplates[Pick(int(place.characterTemplates.size()))];
    if (!chosen || !place.characterPosition) {
        LogWarning("RoomManager: a character place or template is missing");
        return;
    }
    GameObject& character = world().Instantiate(*chosen, place.characterPosition.get());
    character.SetActive(true);
    roomCharacter = Ref<GameObject>(&character);
}

// _buyReward is cleared before SetBuyBtnState reads it; in the other order a free unlock used in
// the last opening would still block this one.
void RoomManager::OnOpenClicked() {
    _buyReward = false;
    SetBuyBtnState(RoomLevel::Value + 1);
    if (_roomPanel) _roomPanel->SetActive(true);
    if (_roomItemsPanel) _roomItemsPanel->SetActive(true);
    ShowRoomCharacter();
    WBNSDKManager::Instance(world())->LogEvent("click_room");
    if (ShownInHierarchy(_rewardImage)) WBNSDKManager::Instance(world())->LogRewardAdBtnShow(REWARD_POSITION);
}

void RoomManager::OnCloseClicked() {
    if (_roomPanel) _roomPanel->SetActive(false);
    if (_roomItemsPanel) _roomItemsPanel->SetActive(false);
    if (roomCharacter) world().Destroy(*roomCharacter);
    roomCharacter = {};
}

// Follows the mode the button last showed. In coin mode the balance and the item count are checked
// again here, so a call while the button is disabled buys nothing.
void RoomManager::OnBuyClicked() {
    const int level = RoomLevel::Value;
    if (_rewardOn) {
        if (level >= itemCount()) return;
        if (RewardIntegrator* reward = RewardIntegrator::Singleton.In(world()).get())
            reward->ShowReward(REWARD_POSITION, [self = Ref<RoomManager>(this)] {
                if (self) self->OnRewardGranted();
            });
        else
            LogWarning("RoomManager: no RewardIntegrator in the scene for the free unlock");
        return;
    }
    const int price = CalcNeedCoin(level + 1);
    const int balance = Balance();
    if (balance < price || level >= itemCount()) return;
    TotalCoinObserver* wallet = TotalCoinObserver::Singleton.In(world()).get();
    if (!wallet) return;
    // The level is stored before the coins change, because the wallet subscriber from Start reads
    // RoomLevel to redraw badge and button. Buying item 3 with 700 coins stores level 3 and then
    // sets 400 coins, so the button is redrawn for item 4 at 400.
    RoomLevel::Value = level + 1;
    wallet->Coin.SetValue(TotalCoin::Add(balance, -price));
    ActivateNewRoomItem(level + 1);
}

void RoomManager::OnRewardGranted() {
    // A second video asked for before the first answered must not give a second item.
    if (_buyReward) {
        Log("RoomManager: the free unlock of this opening is used; reward ignored");
        return;
    }
    const int level = RoomLevel::Value;
    if (level >= itemCount()) return;
    RoomLevel::Value = level + 1;
    ActivateNewRoomItem(level + 1);
    // Set before the refresh, so the button leaves free-unlock mode. No coins moved, so the wallet
    // subscriber will not do this refresh. From level 4 the reward gave item 5, and level + 2 puts
    // item 6 on the button.
    _buyReward = true;
    SetBuyBtnState(level + 2);
}

// Without a wallet the balance counts as 0, below the price of every item, even the debug price of
// 1.
int RoomManager::Balance() const {
    TotalCoinObserver* wallet = TotalCoinObserver::Singleton.In(world()).get();
    return wallet ? wallet->Coin.Value() : 0;
}

void RoomManager::SetBadge(int balance) {
    const int level = RoomLevel::Value;
    if (_badge) _badge->SetActive(balance >= CalcNeedCoin(level + 1) && level < itemCount());
}

void RoomManager::ShowVisibleSets(int level) {
    for (const VisibleSet& set : _visibles) set.SetVisibleFromLevel(level);
}

// Clamped because the caller may pass a level past the last item. With 3 bought, _itemTitles[3] is
// the title of item 4; if the title list is shorter than the item list, the line is left blank.
void RoomManager::ShowProgress(int level) {
    const int bought = std::clamp(level, 0, itemCount());
    if (_progressText)
        _progressText->SetText("已布置 " + std::to_string(bought) + " / " + std::to_string(itemCount()));
    if (!_nextItemText) return;
    if (bought >= itemCount())
        _nextItemText->SetText(_roomDoneWord);
    else if (bought < int(_itemTitles.size()))
        _nextItemText->SetText(_nextItemWord + _itemTitles[bought]);
    else
        _nextItemText->SetText("");
}

// Gives an index from 0 to count - 1; count must be above 0. The remainder is taken unsigned, so a
// large random value cannot turn into a negative index.
int RoomManager::Pick(int count) {
    return static_cast<int>(random_.Next() % static_cast<uint32_t>(count));
}

}  // namespace vindrel
