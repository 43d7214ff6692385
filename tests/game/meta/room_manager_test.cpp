/*
 * Builds a small room shop by hand and checks what the manager does with it: a wallet, the manager
 * itself, and a panel holding three items, a buy button and its labels. Build stores the level and
 * coins and creates the objects, the first frame starts them, and the tests then call the
 * manager's methods and read the result from the widgets, the wallet and the preferences. Table
 * tests make a new scene for each row, so a row ends by destroying the wallet, the manager and the
 * panel and running one frame.
 */
#include "game/meta/room_manager.h"

#include "engine/effects/animator.h"
#include "engine/effects/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/foundation/total_coin_observer.h"
#include "support/game_fixture.h"

namespace vindrel {
namespace {

// A room of three items with every part the manager drives; Start runs at the first frame.
struct RoomManagerTest : test::GameFixture {
    RoomManager* rooms = nullptr;
    TotalCoinObserver* wallet = nullptr;
    GameObject* panel = nullptr;

    // The preferences are written before the components exist, so these find the row's values
    // whenever they first look. No frame runs in here, which leaves the caller room to change
    // fields before the manager starts.
    void Build(int storedLevel, int coins) {
        prefs.SetInt("RoomLevel", storedLevel);
        prefs.SetInt("TotalCoin", coins);
        wallet = &world.CreateObject("Wallet").AddComponent<TotalCoinObserver>();
        rooms = &world.CreateObject("Rooms").AddComponent<RoomManager>();
        panel = &world.CreateObject("RoomPanel");
        GameObject& room = world.CreateObject("RoomItemsPanel", panel);
        for (int i = 0; i < 3; ++i)
            rooms->_roomItems.emplace_back(
                &world.CreateObject("Item" + std::to_string(i + 1), &room).AddComponent<Image>());
        GameObject& buy = world.CreateObject("BuyBtn", panel);
        rooms->_buyBtn = Ref<Button>(&buy.AddComponent<Button>());
        Animator& animator = buy.AddComponent<Animator>();
        // An empty clip is enough, because the tests look only at the animator's speed and not at
        // what it plays.
        animator.AddState("Normal", AnimationClip{});
        rooms->_buyBtnAnim = Ref<Animator>(&animator);
        rooms->_coinImage = Ref<Image>(&world.CreateObject("CoinImage", &buy).AddComponent<Image>());
        rooms->_rewardImage = Ref<Image>(&world.CreateObject("RewardImage", &buy).AddComponent<Image>());
        rooms->_needCoinText = Ref<Text>(&world.CreateObject("NeedCoinText", &buy).AddComponent<Text>());
        rooms->_roomTotalCoin = Ref<Text>(&world.CreateObject("RoomTotalCoin", panel).AddComponent<Text>());
        rooms->_badge = Ref<GameObject>(&world.CreateObject("Badge"));
        rooms->_roomPanel = Ref<GameObject>(panel);
        rooms->_roomItemsPanel = Ref<GameObject>(&room);
        ParticleSystem& effect = world.CreateObject("NewItemEff", &room).AddComponent<ParticleSystem>();
        rooms->_newItemEff = Ref<ParticleSystem>(&effect);
        // The panel starts closed, so finding it active after OnOpenClicked shows that the call
        // opened it.
        panel->SetActive(false);
    }
    std::string Price() { return rooms->_needCoinText->text(); }
    // This reads the object's own flag, whatever its parents say. An item therefore counts as
    // shown even while the panel above it is still closed, which the developer-switch test relies
    // on.
    bool Shown(const Ref<Image>& image) { return image->gameObject().activeSelf(); }
    int ItemsShown() {
        int n = 0;
        for (const Ref<Image>& item : rooms->_roomItems) n += Shown(item);
        return n;
    }
};

// The price is 100 for each item up to and including the next one: with 2 bought, the third costs
// 300. A stored 99 still gives 10000, so a high level is not cut down for the price, although only
// three items can be shown. Too few coins turn the offer into a free unlock that stays pressable,
// while a fully bought room disables the button however many coins there are.
TEST_F(RoomManagerTest, TheBuyButtonOnOpeningFollowsLevelAndCoins) {
    struct Case {
        int storedLevel, coins;
        const char* price;
        bool freeUnlock, available, badge;
        int itemsShown;
    } cases[] = {
        {0, 150, "100", false, true, true, 0},
        {0, 100, "100", false, true, true, 0},  // exactly the price
        {0, 99, "免费解锁", true, true, false, 0},
        {2, 300, "300", false, true, true, 2},        // the last item
        {3, 5000, "400", false, false, false, 3},     // every item bought
        {99, 5000, "10000", false, false, false, 3},  // a damaged store: more than there are
        {-3, 150, "100", false, true, true, 0},       // a damaged store: below zero reads as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.storedLevel) + " bought, " + std::to_string(c.coins) + " coins");
        prefs.Clear();
        Build(c.storedLevel, c.coins);
        runner.Frame();
        // The badge is read before the panel opens, since it has to be right from the start alone.
        EXPECT_EQ(rooms->_badge->activeSelf(), c.badge);
        rooms->OnOpenClicked();
        EXPECT_TRUE(panel->activeSelf());
        EXPECT_EQ(Price(), c.price);
        EXPECT_EQ(rooms->rewardOn(), c.freeUnlock);
        EXPECT_EQ(Shown(rooms->_rewardImage), c.freeUnlock);
        EXPECT_EQ(Shown(rooms->_coinImage), !c.freeUnlock);
        EXPECT_EQ(rooms->_buyBtn->interactable(), c.available);
        // A speed of 0 holds the button's animation still while there is nothing to buy.
        EXPECT_EQ(rooms->_buyBtnAnim->speed, c.available ? 1 : 0);
        EXPECT_EQ(ItemsShown(), c.itemsShown);

        // Pressing it buys exactly when it offers an affordable item.
        const bool buys = c.available && !c.freeUnlock;
        // With a free unlock on offer the press takes no coins and shows no new item here: the row
        // with 99 coins still has 99 afterwards.
        rooms->OnBuyClicked();
        // The price is parsed only when the row buys. The free-unlock label is not a number, and
        // std::stoi would throw on it.
        EXPECT_EQ(wallet->Coin.Value(), buys ? c.coins - std::stoi(c.price) : c.coins);
        EXPECT_EQ(ItemsShown(), c.itemsShown + (buys ? 1 : 0));
        world.Destroy(wallet->gameObject());
        world.Destroy(rooms->gameObject());
        world.Destroy(*panel);
        runner.Frame();
    }
}

// The range rule needs no manager, so it is tried on a bare object. Start and end both belong to
// the range and an end of -1 leaves it open: 1..3 hides at 0, shows at 1 and 3, and hides again at
// 4. All rows share one object, so they also check switching it back and forth.
TEST_F(RoomManagerTest, AVisibleSetShowsItsItemFromItsStartToItsEndLevel) {
    GameObject& thing = world.CreateObject("Thing");
    struct Case {
        int start, end, level;
        bool shown;
    } cases[] = {
        {2, -1, 1, false}, {2, -1, 2, true}, {2, -1, 1000, true},                    // no end
        {1, 3, 0, false},  {1, 3, 1, true},  {1, 3, 3, true},     {1, 3, 4, false},  // both ends count
        {0, 0, 0, true},   {0, 0, 1, false},
    };
    for (const Case& c : cases) {
        RoomManager::VisibleSet{c.start, c.end, Ref<GameObject>(&thing)}.SetVisibleFromLevel(c.level);
        EXPECT_EQ(thing.activeSelf(), c.shown) << c.start << ".." << c.end << " at " << c.level;
    }
}

TEST_F(RoomManagerTest, DeveloperSwitchesMakeItemsCostOneCoinAndStartTheRoomAgain) {
    struct Case {
        bool forDebug, reset;
        int levelAfterStart;
        const char* price;
    } cases[] = {
        {false, false, 2, "300"},
        {true, false, 2, "1"},
        {true, true, 0, "1"},
        {false, true, 2, "300"},  // the reset needs the debug switch too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.forDebug ? "debug" : "-") + (c.reset ? " reset" : ""));
        prefs.Clear();
        Build(2, 1000);
        // The switches have to be set between Build and the first frame, because the manager acts
        // on the reset when it starts.
        rooms->_forDebug = c.forDebug;
        rooms->_forDebugRoomLevelReset = c.reset;
        runner.Frame();
        // The reset is checked in the store and not just on screen, so a restart would begin at 0
        // as well.
        EXPECT_EQ(prefs.GetInt("RoomLevel"), c.levelAfterStart);
        EXPECT_EQ(ItemsShown(), c.levelAfterStart);
        // The argument is the number of the item to buy, counted from 1, hence the level plus one:
        // level 2 asks for item 3 at 300, or 1 with the debug switch.
        rooms->SetBuyBtnState(c.levelAfterStart + 1);
        EXPECT_EQ(Price(), c.price);
        EXPECT_EQ(rooms->CalcNeedCoin(c.levelAfterStart + 1), std::stoi(c.price));
        world.Destroy(wallet->gameObject());
        world.Destroy(rooms->gameObject());
        world.Destroy(*panel);
        runner.Frame();
    }
}

// Item numbers start at 1, so 2 means _roomItems[1]. That item stands at (200, 100) and its last
// CrackerPos at (-40, 60) from it, which gives (160, 160); taking the first one would give (210,
// 110). Item 1 has no CrackerPos, so the effect goes to the item's own position.
TEST_F(RoomManagerTest, TheNewItemSparklePlaysAtTheItemsLastCrackerPosOrAtTheItem) {
    Build(0, 1000);
    GameObject& second = rooms->_roomItems[1]->gameObject();
    second.transform().SetAnchoredPosition({200, 100});
    world.CreateObject("CrackerPos", &second).transform().SetAnchoredPosition({10, 10});
    world.CreateObject("CrackerPos", &second).transform().SetAnchoredPosition({-40, 60});
    rooms->_roomItems[0]->transform().SetAnchoredPosition({-300, -50});
    runner.Frame();

    rooms->ActivateNewRoomItem(1);
    EXPECT_EQ(rooms->_newItemEff->transform().position().xy(), Vec2(-300, -50));
    EXPECT_TRUE(rooms->_newItemEff->isPlaying());
    rooms->ActivateNewRoomItem(2);
    EXPECT_EQ(rooms->_newItemEff->transform().position().xy(), Vec2(160, 160));
    EXPECT_TRUE(Shown(rooms->_roomItems[1]));
    rooms->ActivateNewRoomItem(4);  // no such item: logged, nothing else
    EXPECT_EQ(ItemsShown(), 2);
}

TEST_F(RoomManagerTest, NoPlaceOrNoCharacterAtThePlacePutsNobodyInTheRoom) {
    Build(0, 0);
    GameObject& place = world.CreateObject("Place", panel);
    GameObject& templates = world.CreateObject("Templates");
    templates.SetActive(false);
    GameObject& cat = world.CreateObject("Cat", &templates);
    runner.Frame();

    rooms->ShowRoomCharacter();
    EXPECT_FALSE(rooms->roomCharacter);
    // One place with one character leaves a single possible outcome, so the checks hold however
    // the manager chooses.
    rooms->roomCharacterPositionList = {{Ref<GameObject>(&place), {Ref<GameObject>(&cat)}}};
    rooms->ShowRoomCharacter();
    ASSERT_TRUE(rooms->roomCharacter);
    EXPECT_EQ(rooms->roomCharacter->parent(), &place);
    EXPECT_TRUE(rooms->roomCharacter->activeSelf());
    rooms->roomCharacterPositionList = {{Ref<GameObject>(&place), {}}};
    rooms->ShowRoomCharacter();  // the one before goes, nobody comes
    EXPECT_FALSE(rooms->roomCharacter);
    // The manager's reference is empty at once, but the children are counted after a frame, when
    // the destruction has been carried out.
    runner.Frame();
    EXPECT_EQ(place.childCount(), 0u);
}

}  // namespace
}  // namespace vindrel
