// RoomManager: the room screen. Coins buy the room's items one after another (item n costs
// 100 × n); the number bought is the saved RoomLevel, and items 1 … RoomLevel are shown. When
// the next item is not affordable, the buy button offers one free unlock per opening of the
// screen, by rewarded video. Each opening places a random character at one of the places.
//
// The open button appears once the cleared level reaches the configured first level; its
// badge shows while the next item is affordable. Every reference is set up by the scene.
#pragma once
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/effects/random.h"
#include "engine/game_object.h"

namespace vindrel {

class Animator;
class Button;
class Image;
class ParticleSystem;
class Text;

class RoomManager : public Component {
  public:
    // A room object shown only for a range of room levels (EndLevel < 0: no end).
    struct VisibleSet {
        int StartLevel = 0;
        int EndLevel = -1;
        Ref<GameObject> Item;
        void SetVisibleFromLevel(int level) const;
    };
    // A place where a character may stand, and the characters that may stand there.
    struct RoomCharacterPosition {
        Ref<GameObject> characterPosition;
        std::vector<Ref<GameObject>> characterTemplates;
    };

    static constexpr const char* REWARD_POSITION = "room_reward";
    // The child of an item where the new-item effect plays.
    static constexpr const char* CRACKER_POS = "CrackerPos";

    Ref<Button> _roomOpenBtn;
    Ref<Button> _roomCloseBtn;
    Ref<GameObject> _roomPanel;
    Ref<GameObject> _roomItemsPanel;
    std::vector<Ref<Image>> _roomItems;  // in buying order: item n is element n − 1
    Ref<Button> _buyBtn;
    Ref<Animator> _buyBtnAnim;  // with a state "Normal"
    Ref<Image> _coinImage;
    Ref<Image> _rewardImage;
    std::string _rewardWord = "免费解锁";
    Ref<Text> _needCoinText;
    Ref<Text> _roomTotalCoin;
    Ref<GameObject> _badge;
    std::vector<VisibleSet> _visibles;
    Ref<ParticleSystem> _newItemEff;
    bool _forDebug = false;                // every item costs 1 coin
    bool _forDebugRoomLevelReset = false;  // with _forDebug: RoomLevel 0 when the screen starts
    std::vector<RoomCharacterPosition> roomCharacterPositionList;
    Ref<GameObject> roomCharacter;
    // What the screen says about the next item ("下一件：" + its title) and how far the room is.
    Ref<Text> _nextItemText;
    Ref<Text> _progressText;
    std::vector<std::string> _itemTitles;  // as _roomItems
    std::string _nextItemWord = "下一件：";
    std::string _roomDoneWord = "小屋布置好啦！";
    // Seeds the character choice; each opening also mixes in the frame it happens on.
    uint32_t characterSeed = 0x52304D;

    // Shows the open button once RoomBtnFirstShow ≤ cleared level + 1, hides it otherwise.
    void ShowOpenBtnIfneed();
    // The price of item number nextLevel (saturates instead of overflowing).
    int CalcNeedCoin(int nextLevel) const;
    // Price, mode (coins or free unlock) and availability of the buy button.
    void SetBuyBtnState(int nextLevel);
    // Shows item number `level`, updates the visible sets and plays the new-item effect there.
    void ActivateNewRoomItem(int level);
    // Counts the room's coin label from prev to next over `duration` seconds of game time.
    Routine AnimateCoinCount(int prev, int next, float duration);
    // Replaces the character in the room by a random one at a random place.
    void ShowRoomCharacter();

    void OnOpenClicked();
    void OnCloseClicked();
    void OnBuyClicked();

    int itemCount() const { return static_cast<int>(_roomItems.size()); }
    bool buyReward() const { return _buyReward; }
    bool rewardOn() const { return _rewardOn; }

  protected:
    void Start() override;

  private:
    int Balance() const;
    void SetBadge(int balance);
    void ShowVisibleSets(int level);
    void ShowProgress(int level);
    int Pick(int count);
    void OnRewardGranted();

    bool _buyReward = false;  // a free unlock was used since the screen was last opened
    bool _rewardOn = false;   // the buy button is in free-unlock mode
    EffectRandom random_;
};

}  // namespace vindrel
