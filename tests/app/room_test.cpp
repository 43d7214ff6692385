// The room on the real game scene, headless: its open button, buying with coins, the free
// unlock by video, the events sent and what a restart keeps.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "android_side/wbn_proxy_java.h"
#include "app/headless_game.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/foundation/total_coin_observer.h"
#include "game/meta/room_manager.h"
#include "game/notify/firebase_event_sender.h"
#include "game/stage/automation.h"
#include "game/stage/stage_manager.h"
#include "platform/memory_pref_store.h"
#include "scenes/game/room_content.h"
#include "support/paths.h"

namespace vindrel {
namespace {

using Strings = std::vector<std::string>;

// Plays the room in a real game scene: each test seeds the saved level, coins and room level,
// starts a game on them and works the buttons by path, running game time so that clicks, videos
// and counters take effect. Results are read in several places: the live coin value, the saved
// numbers, the labels and visible objects, and the events the SDK side journaled. Start must come
// before the other helpers, which read the current game, and Open before Buy.
struct RoomTest : ::testing::Test {
    // Outlives every game built on it: it is declared before game, so it is destroyed after it,
    // and resetting game leaves the saved numbers in place.
    MemoryPrefStore prefs;
    std::unique_ptr<HeadlessGame> game;

    // The old game is gone before the numbers are rewritten, so it cannot act on them. Only these
    // three keys are set; other saved values stay from an earlier Start in the same test.
    void Start(int cleared, int coins, int roomLevel = 0, const std::string& ads = "instant") {
        game.reset();
        prefs.SetInt("ClearedLevel", cleared);
        prefs.SetInt("TotalCoin", coins);
        prefs.SetInt("RoomLevel", roomLevel);
        game = std::make_unique<HeadlessGame>(prefs, test::ASSETS, SdkSetupOptions{.ads = ads});
        game->LoadScene("GameScene");
        game->RunSeconds(0.2);
    }
    RoomManager& rooms() { return *game->world().FindObjectOfType<RoomManager>(); }
    // False both for an object that is absent and for one hidden itself or through a parent, so a
    // check that something is not shown also passes for a path that names nothing.
    bool Shown(const std::string& path) {
        GameObject* o = game->world().FindObject(path);
        return o && o->activeInHierarchy();
    }
    std::string Label(const std::string& path) {
        return game->world().FindObject(path)->GetComponent<Text>()->text();
    }
    bool BuyAvailable() {
        return game->world().FindObject("Canvas/RoomPanel/BuyBtn")->GetComponent<Button>()->interactable();
    }
    void Open() {
        ASSERT_TRUE(game->Click("Canvas/RoomOpenBtn"));
        game->Frame();
    }
    // The wait lets an instant video answer and its reward arrive; tests that look at the coin
    // counter midway, or need it finished, choose their own.
    void Buy(double wait = 0.5) {
        ASSERT_TRUE(game->Click("Canvas/RoomPanel/BuyBtn"));
        game->RunSeconds(wait);
    }
    // The analytics events the SDK side received, with their parameters.
    Strings Events() {
        Strings out;
        // The journal is not cleared between openings, so the lists grow over the life of one
        // game.
        for (const JournalEntry& e : game->host().sdk()->Side()->Journal().Entries()) {
            if (e.kind != JournalKind::Event) continue;
            std::string text = e.name;
            for (const auto& [k, v] : e.params) text += " " + k + "=" + v;
            out.push_back(text);
        }
        return out;
    }
    Strings RoomEvents() {
        Strings out;
        for (const std::string& e : Events())
            if (e.rfind("click_room", 0) == 0 || e.rfind("ad_button_show", 0) == 0) out.push_back(e);
        return out;
    }
    // The live value, which changes at once; the label on screen counts after it and prefs holds
    // the saved copy.
    int Coins() { return TotalCoinObserver::Singleton.In(game->world())->Coin.Value(); }
    std::string Item(const char* name) { return "Canvas/RoomPanel/RoomItemsPanel/" + std::string(name); }
};

TEST_F(RoomTest, TheOpenButtonAppearsOnceDayTenIsClearedAndThenWithTheNextDay) {
    Start(9, 0);
    EXPECT_FALSE(Shown("Canvas/RoomOpenBtn"));
    const std::vector<Vec2> points = CurrentAnswerLine(game->world());
    game->Stroke(points);
    game->RunSeconds(1.1);
    EXPECT_FALSE(Shown("Canvas/RoomOpenBtn"));  // the level is saved, the button waits for the next day
    ASSERT_TRUE(game->Click("Canvas/BtnNext"));
    game->RunSeconds(2.0);
    EXPECT_EQ(game->stage().currentLevel(), 11);
    EXPECT_TRUE(Shown("Canvas/RoomOpenBtn"));

    Start(10, 0);
    EXPECT_TRUE(Shown("Canvas/RoomOpenBtn"));
}

// Ten days of play pay 100 coins, just what the first item costs when the button appears.
TEST_F(RoomTest, ANewPlayerBuysTheFirstItemOnDayEleven) {
    Start(0, 0);
    for (int day = 1; day <= 10; ++day) {
        SCOPED_TRACE("day " + std::to_string(day));
        ASSERT_EQ(game->stage().currentLevel(), day);
        EXPECT_FALSE(Shown("Canvas/RoomOpenBtn"));
        const std::vector<Vec2> points = CurrentAnswerLine(game->world());
        game->Stroke(points);
        game->RunSeconds(1.1);
        // These buttons belong to panels that may or may not be up after a day; one that shows is
        // clicked away before going on.
        for (const char* later : {"SkinCancelBtn", "RatingNotNowBtn"}) {
            GameObject* button = game->world().FindObject(later);
            if (button && button->activeInHierarchy()) {
                ASSERT_TRUE(game->Click(later));
                game->RunSeconds(0.2);
            }
        }
        ASSERT_TRUE(game->Click("Canvas/BtnNext"));
        game->RunSeconds(2.0);
    }
    EXPECT_EQ(game->stage().currentLevel(), 11);
    EXPECT_EQ(Coins(), 100);
    EXPECT_TRUE(Shown("Canvas/RoomOpenBtn/Badge"));
    Open();
    // Longer than the 1 s the counter takes, so the label has reached 0.
    Buy(1.2);
    EXPECT_EQ(prefs.GetInt("RoomLevel"), 1);
    EXPECT_EQ(Coins(), 0);
    EXPECT_TRUE(Shown(Item("Rug")));
    EXPECT_EQ(Label("RoomTotalCoin"), "0");
}

TEST_F(RoomTest, BuyingTheFirstItemThenOneFreeUnlockPerOpening) {
    Start(10, 150);
    EXPECT_TRUE(Shown("Canvas/RoomOpenBtn/Badge"));
    Open();
    EXPECT_TRUE(Shown("Canvas/RoomPanel"));
    EXPECT_EQ(Label("Canvas/RoomPanel/BuyBtn/NeedCoinText"), "100");
    EXPECT_TRUE(BuyAvailable());
    EXPECT_EQ(Label("RoomTotalCoin"), "150");
    EXPECT_FALSE(Shown(Item("Rug")));
    EXPECT_EQ(RoomEvents(), Strings{"click_room"});

    Buy(0.5);
    EXPECT_EQ(Coins(), 50);
    EXPECT_EQ(prefs.GetInt("TotalCoin"), 50);
    EXPECT_EQ(prefs.GetInt("RoomLevel"), 1);
    EXPECT_TRUE(Shown(Item("Rug")));
    const int midway = std::stoi(Label("RoomTotalCoin"));  // the counter runs down over 1 s
    EXPECT_LT(midway, 150);
    EXPECT_GT(midway, 50);
    game->RunSeconds(0.6);
    EXPECT_EQ(Label("RoomTotalCoin"), "50");
    // 50 coins do not reach the next price of 200; the free offer alone does not bring the badge.
    EXPECT_FALSE(Shown("Canvas/RoomOpenBtn/Badge"));
    EXPECT_EQ(game->world().FindObjectOfType<FirebaseEventSender>()->ComposedEvents().back(),
              "buy_room_item_1");

    // The sofa costs 200: the button offers it for a video, and says so once it is shown.
    EXPECT_EQ(Label("Canvas/RoomPanel/BuyBtn/NeedCoinText"), "免费解锁");
    EXPECT_TRUE(Shown("Canvas/RoomPanel/BuyBtn/RewardImage"));
    EXPECT_FALSE(Shown("Canvas/RoomPanel/BuyBtn/CoinImage"));
    EXPECT_TRUE(BuyAvailable());
    EXPECT_EQ(RoomEvents(), (Strings{"click_room", "ad_button_show ad_position=room_reward"}));

    Buy(1.0);
    EXPECT_TRUE(Shown(Item("Sofa")));
    EXPECT_EQ(prefs.GetInt("RoomLevel"), 2);
    EXPECT_EQ(Coins(), 50);
    // The offer is used up for this opening: the button is back to coins, and 50 cannot pay the
    // third item's 300.
    EXPECT_EQ(Label("Canvas/RoomPanel/BuyBtn/NeedCoinText"), "300");
    EXPECT_TRUE(Shown("Canvas/RoomPanel/BuyBtn/CoinImage"));
    EXPECT_FALSE(BuyAvailable());
    EXPECT_EQ(game->host().sdk()->Side()->Stats().rewardsGranted, 1);

    ASSERT_TRUE(game->Click("Canvas/RoomPanel/RoomCloseBtn"));
    EXPECT_FALSE(Shown("Canvas/RoomPanel"));
    Open();
    EXPECT_EQ(Label("Canvas/RoomPanel/BuyBtn/NeedCoinText"), "免费解锁");
    EXPECT_TRUE(BuyAvailable());
    EXPECT_EQ(RoomEvents(), (Strings{"click_room", "ad_button_show ad_position=room_reward", "click_room",
                                     "ad_button_show ad_position=room_reward"}));
    EXPECT_EQ(GameStateJson(game->world())["roomLevel"], 2);
}

TEST_F(RoomTest, AFailedVideoChangesNothing) {
    for (const char* ads : {"fail:57", "fail:58"}) {
        SCOPED_TRACE(ads);
        prefs.Clear();
        // With 50 coins and one item owned, the next costs 200, so the button offers the video and
        // a purchase cannot be made with coins instead.
        Start(10, 50, 1, ads);
        Open();
        ASSERT_TRUE(rooms().rewardOn());
        Buy(1.0);
        EXPECT_EQ(prefs.GetInt("RoomLevel"), 1);
        EXPECT_FALSE(Shown(Item("Sofa")));
        EXPECT_EQ(Coins(), 50);
        EXPECT_TRUE(rooms().rewardOn());
        EXPECT_EQ(Label("Canvas/RoomPanel/BuyBtn/NeedCoinText"), "免费解锁");
    }
}

TEST_F(RoomTest, TwoVideosAskedForInOneOpeningUnlockOneItem) {
    Start(10, 0, 3);
    Open();
    // Called directly, so neither tap depends on the button still being clickable.
    rooms().OnBuyClicked();
    rooms().OnBuyClicked();  // a second tap before the first video answered
    game->RunSeconds(1.0);
    // Level 3 becomes 4, not 5, whatever the second video answers.
    EXPECT_EQ(prefs.GetInt("RoomLevel"), 4);
    EXPECT_TRUE(Shown(Item("Plant")));
    EXPECT_FALSE(Shown(Item("Bookshelf")));
}

TEST_F(RoomTest, ARestartKeepsTheRoom) {
    // Rug 100 and sofa 200 are both paid in coins, leaving 100 of the 400.
    Start(12, 400);
    Open();
    Buy();
    Buy();
    ASSERT_EQ(prefs.GetInt("RoomLevel"), 2);
    game.reset();
    // Built without Start, which would overwrite the saved numbers the test is about.
    game = std::make_unique<HeadlessGame>(prefs, test::ASSETS);
    game->LoadScene("GameScene");
    game->RunSeconds(0.2);
    EXPECT_EQ(GameStateJson(game->world())["roomLevel"], 2);
    EXPECT_EQ(Coins(), 100);
    Open();
    EXPECT_TRUE(Shown(Item("Rug")));
    EXPECT_TRUE(Shown(Item("Sofa")));
    EXPECT_FALSE(Shown(Item("FloorLamp")));
    EXPECT_TRUE(Shown(Item("MovingBoxes")));
    EXPECT_EQ(Label("Canvas/RoomPanel/NextItemText"), "下一件：落地灯");
}

TEST_F(RoomTest, TheRoomFillsInBuyingOrderWithEveryPicture) {
    Start(30, 0);
    std::set<int> numbers;
    for (const RoomPiece& piece : RoomPieces()) {
        EXPECT_TRUE(std::filesystem::exists(test::ASSETS + "/" + piece.art)) << piece.art;
        if (piece.item) {
            EXPECT_TRUE(numbers.insert(piece.item).second) << "item " << piece.item << " twice";
        }
    }
    ASSERT_GE(numbers.size(), 12u);
    // With no number twice, the largest equals the count just when none is left out: 1, 2, 4 would
    // give 4 against 3.
    EXPECT_EQ(*numbers.rbegin(), int(numbers.size()));  // 1 … n without a gap
    ASSERT_EQ(rooms().itemCount(), int(numbers.size()));
    for (const RoomCharacter& c : RoomCharacters())
        EXPECT_TRUE(std::filesystem::exists(test::ASSETS + "/" + c.art)) << c.art;

    // Every item in turn, each at its price, until the room is complete.
    Open();
    const int n = rooms().itemCount();
    // Item k costs 100 times k, so this is the sum of all prices: 7800 for 12 items. With the
    // coins always sufficient, no step turns into a free offer.
    TotalCoinObserver::Singleton.In(game->world())->Coin.SetValue(100 * n * (n + 1) / 2);
    for (int item = 1; item <= n; ++item) {
        EXPECT_EQ(Label("Canvas/RoomPanel/BuyBtn/NeedCoinText"), std::to_string(100 * item));
        Buy(0.1);
        EXPECT_EQ(prefs.GetInt("RoomLevel"), item);
    }
    game->RunSeconds(1.0);
    EXPECT_EQ(Coins(), 0);
    EXPECT_TRUE(Shown(Item("Garland")));
    EXPECT_FALSE(Shown(Item("BareBulb")));
    EXPECT_EQ(Label("Canvas/RoomPanel/NextItemText"), "小屋布置好啦！");
}

TEST_F(RoomTest, EachOpeningPlacesOneCharacterThatClosingTakesAway) {
    Start(10, 0);
    std::set<std::string> places, characters;
    for (int opening = 0; opening < 40; ++opening) {
        Open();
        ASSERT_TRUE(rooms().roomCharacter);
        // The reference ends with the character when the panel closes, so both names are copied
        // into the sets before that.
        GameObject& c = *rooms().roomCharacter;
        places.insert(c.parent()->name());
        characters.insert(c.name());
        ASSERT_TRUE(game->Click("Canvas/RoomPanel/RoomCloseBtn"));
        EXPECT_FALSE(rooms().roomCharacter);
        // Waits from 0 to 6 frames, so the openings do not come at an even interval.
        game->RunSeconds(double(opening % 7) / 60);
    }
    // Equal counts mean that 40 openings used every place and every character at least once.
    EXPECT_EQ(places.size(), RoomPlaces().size());
    EXPECT_EQ(characters.size(), RoomCharacters().size());
}

}  // namespace
}  // namespace vindrel
