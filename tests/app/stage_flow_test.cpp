// The stage loop on the real game scene, headless: real line drawer, raycast, judge, coins,
// SDK side (instant) and saved store.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <limits>

#include "app/headless_game.h"
#include "app/scene_dump.h"
#include "engine/effects/animator.h"
#include "engine/log.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/foundation/total_coin_observer.h"
#include "game/sdk/wbn_native_interface.h"
#include "game/stage/automation.h"
#include "game/stage/hint_btn.h"
#include "game/stage/line_drawer.h"
#include "game/stage/stage_manager.h"
#include "game/ui/rating_panel.h"
#include "platform/memory_pref_store.h"

namespace vindrel {
namespace {

const std::string ASSETS = std::string(VINDREL_BINARY_DIR) + "/assets";

struct StageFlowTest : ::testing::Test {
    MemoryPrefStore prefs;
    LogCapture log;
    std::unique_ptr<HeadlessGame> game;

    void Start(SdkSetupOptions sdk = {}) {
        game = std::make_unique<HeadlessGame>(prefs, ASSETS,
                                              sdk.sdkNone ? sdk : SdkSetupOptions{.ads = "instant"});
        game->LoadScene("GameScene");
    }
    StageManager& stage() { return game->stage(); }
    std::vector<Vec2> AnswerLine() { return CurrentAnswerLine(game->world()); }
    std::string Day() { return game->world().FindObject("DayText")->GetComponent<Text>()->text(); }
    bool Shown(const std::string& name) {
        GameObject* o = game->world().FindObject(name);
        return o && o->activeInHierarchy();
    }
    // Strokes the line drawer has measured so far.
    int DrawResults() {
        int n = 0;
        for (const std::string& line : log.Texts()) n += line.rfind("draw result:", 0) == 0;
        return n;
    }
    void Solve() {
        game->Stroke(AnswerLine());
        game->Frame();  // the result arrives one frame after the release
    }
    // Solves the current stage and goes on to the next.
    void SolveAndNext() {
        Solve();
        game->RunSeconds(1.1);
        ASSERT_TRUE(game->Click("Canvas/BtnNext"));
        game->RunSeconds(2.0);
    }
};

TEST_F(StageFlowTest, FreshInstallationStartsAtDayOne) {
    Start();
    EXPECT_EQ(stage().currentLevel(), 1);
    EXPECT_EQ(stage().stageId, 1);
    EXPECT_EQ(Day(), "第1天");
    EXPECT_TRUE(Shown("BtnHint"));
    EXPECT_FALSE(Shown("BtnNext"));
}

TEST_F(StageFlowTest, SolvingShowsTheAfterPictureSavesTheLevelAndShowsNextOneSecondLater) {
    Start();
    Solve();
    EXPECT_TRUE(stage().isSucceeded);
    EXPECT_EQ(prefs.GetInt("ClearedLevel"), 1);
    EXPECT_TRUE(Shown("Canvas/Stage/TargetImageSet/StageParent/001_After(Clone)"));
    EXPECT_FALSE(Shown("Canvas/Stage/TargetImageSet/StageParent/001_Before(Clone)"));
    EXPECT_FALSE(Shown("BtnHint"));
    game->RunSeconds(0.9);
    EXPECT_FALSE(Shown("BtnNext"));
    game->RunSeconds(0.2);
    EXPECT_TRUE(Shown("BtnNext"));
    EXPECT_TRUE(log.Contains("result 02 : inner : True"));
}

TEST_F(StageFlowTest, NextPaysTenCoinsOnePerLandingThenTheNextDay) {
    prefs.SetInt("TotalCoin", 37);
    Start();
    std::vector<int> seen;
    Subscription s = TotalCoinObserver::Singleton->Coin.Subscribe([&](int c) { seen.push_back(c); });
    SolveAndNext();
    EXPECT_EQ(seen, (std::vector<int>{37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47}));
    EXPECT_EQ(prefs.GetInt("TotalCoin"), 47);
    EXPECT_EQ(Day(), "第2天");
    EXPECT_EQ(stage().stageId, 2);
    EXPECT_FALSE(stage().isSucceeded);
    EXPECT_EQ(game->world().FindObject("TotalCoinText")->GetComponent<Text>()->text(), "47");
    EXPECT_TRUE(log.Contains("game iv callback - 02"));
}

// Coins are whole numbers: a day's ten land one by one at any balance, and the wallet stops at
// the int limit instead of wrapping round to a debt. A negative saved count reads as none.
TEST_F(StageFlowTest, TheDaysCoinsLandWholeUpToTheLimit) {
    constexpr int MAX = std::numeric_limits<int>::max();
    struct Case {
        int saved;
        std::vector<int> landings;  // the wallet's values, the loaded one first
    };
    const Case cases[] = {
        {16777217,
         {16777217, 16777218, 16777219, 16777220, 16777221, 16777222, 16777223, 16777224, 16777225, 16777226,
          16777227}},
        {MAX - 3, {MAX - 3, MAX - 2, MAX - 1, MAX}},  // the wallet tells changes only
        {-5, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        prefs.Clear();
        prefs.SetInt("TotalCoin", c.saved);
        Start();
        std::vector<int> seen;
        Subscription s =
            TotalCoinObserver::Singleton->Coin.Subscribe([&](int coin) { seen.push_back(coin); });
        SolveAndNext();
        EXPECT_EQ(seen, c.landings);
        EXPECT_EQ(prefs.GetInt("TotalCoin"), c.landings.back());
        s.Dispose();
        game.reset();
    }
}

// Values edited by hand into the wrong type: a clean number is read as the number the game
// saves; anything else is kept aside under "<KEY>.unreadable" before the wallet writes its
// loaded value back, so nothing is silently lost.
TEST_F(StageFlowTest, HandEditedSavedValuesAreReadOrKeptAside) {
    prefs.SetString("ClearedLevel", "7");
    prefs.SetString("TotalCoin", "lots");
    prefs.SetFloat("RoomLevel", 2.0f);
    Start();
    game->RunSeconds(0.5);
    EXPECT_EQ(Day(), "第8天");
    EXPECT_EQ(prefs.GetInt("ClearedLevel"), 7);
    EXPECT_EQ(prefs.GetInt("RoomLevel"), 2);
    EXPECT_EQ(TotalCoinObserver::Singleton->Coin.Value(), 0);
    EXPECT_EQ(prefs.GetInt("TotalCoin", -1), 0) << "the wallet wrote its value back";
    EXPECT_EQ(prefs.GetString("TotalCoin.unreadable"), "lots");
    EXPECT_TRUE(
        log.Contains("saved values: TotalCoin holds the string \"lots\", which is no int; it reads as "
                     "unset, and a copy is kept under TotalCoin.unreadable"));
}

// A saved text that is not UTF-8 (edited by hand, or a blob read as text) still goes into the
// state dump, as U+FFFD, where dumping it used to abort the run.
TEST_F(StageFlowTest, TheStateDumpTakesSavedTextThatIsNotUtf8) {
    prefs.SetString("ClearedLevel.unreadable", std::string("\0\xff", 2));
    Start();
    game->RunSeconds(0.5);
    const nlohmann::json state = nlohmann::json::parse(DumpText(game->host().StateJson(), 2));
    EXPECT_EQ(state["prefs"]["ClearedLevel.unreadable"], std::string("\0\xef\xbf\xbd", 4));
    EXPECT_EQ(state["scene"], "GameScene");
}

// Without an answer to the interstitial the game may stay on the solved day, but the day's
// coins are paid once: presses while the flow waits do nothing.
struct NoInterstitialAnswerTest : StageFlowTest {
    void PressNextFourTimes() {
        Solve();
        game->RunSeconds(1.1);
        for (int press = 0; press < 4; ++press) {
            ASSERT_TRUE(game->Click("Canvas/BtnNext"));
            game->RunSeconds(2.0);
        }
        EXPECT_EQ(TotalCoinObserver::Singleton->Coin.Value(), 10);
        EXPECT_EQ(prefs.GetInt("TotalCoin"), 10);
        EXPECT_EQ(log.Count("ShowInterstitialIfNeed --- 01"), 1);
        EXPECT_EQ(Day(), "第1天");
        EXPECT_TRUE(stage().isSucceeded);
    }
};

TEST_F(NoInterstitialAnswerTest, WithoutAnSdk) {
    Start({.sdkNone = true});
    PressNextFourTimes();
}

TEST_F(NoInterstitialAnswerTest, WhenTheSdkCannotBeReached) {
    Start({.sdkNone = true});
    WBNNativeInterface::SetInstance(game->world(), nullptr);  // no Java runtime either: every request fails
    PressNextFourTimes();
    EXPECT_TRUE(
        log.Contains("java.lang.ClassNotFoundException: com.zorva.wbn.WBNProxyJava (no Java runtime "
                     "installed)"));
}

// The open rating panel is modal: the stroke that would solve the day never reaches the drawer
// (where it runs over the panel's button it presses that instead), on any day.
TEST_F(StageFlowTest, TheOpenRatingPanelTakesEveryStrokeOnEveryDay) {
    Start();
    RatingPanel& panel = *stage()._ratingPanel;
    const int days = int(stage().ImageSetModelList().size());
    ASSERT_GT(days, 1);
    for (int day = 1; day <= days; ++day) {
        SCOPED_TRACE("day " + std::to_string(day));
        stage().Init(day);
        prefs.SetInt(RatingPanel::ALREADY_RATED_KEY, 0);
        panel.Show();
        game->Frame();
        ASSERT_TRUE(Shown("Canvas/RatingPanel"));
        const int before = DrawResults();
        Solve();
        EXPECT_EQ(DrawResults(), before) << "the drawer took a stroke under the panel";
        EXPECT_FALSE(stage().isSucceeded);
        panel.Hide();
    }
}

TEST_F(StageFlowTest, TheRatingPanelsNotNowButtonClosesItAndDrawingComesBack) {
    Start();
    prefs.SetInt(RatingPanel::ALREADY_RATED_KEY, 0);
    stage()._ratingPanel->Show();
    game->Frame();
    ASSERT_TRUE(game->Click("Canvas/RatingPanel/RatingNotNowBtn"));
    EXPECT_FALSE(Shown("Canvas/RatingPanel"));
    EXPECT_EQ(DrawResults(), 0) << "the click was the button's alone";
    Solve();
    EXPECT_EQ(DrawResults(), 1);
    EXPECT_TRUE(stage().isSucceeded);
}

TEST_F(StageFlowTest, MissesShakeTheHintFromTheSecondOn) {
    Start();
    auto& animator = *game->world().FindObject("BtnHint")->GetComponent<Animator>();
    game->Tap(AnswerLine()[0]);
    game->Frame();
    EXPECT_EQ(stage().wrongCount(), 1);
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).name, "Normal");
    game->Tap(AnswerLine()[0]);
    game->Frame();
    EXPECT_EQ(stage().wrongCount(), 2);
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).name, "Shake");
    EXPECT_FALSE(stage().isSucceeded);
}

TEST_F(StageFlowTest, TapMeasuresTwoPointsAndNothingElse) {
    Start();
    game->Tap(AnswerLine()[2]);
    game->Frame();
    const DrawResult& r = stage().lastDrawResult();
    EXPECT_EQ(r.TotalCount, 2);
    EXPECT_EQ(r.CorrectCount, 2);
    EXPECT_EQ(r.Distance, 0);
    EXPECT_EQ(r.RectWidth, 0);
    EXPECT_EQ(r.RectHeight, 0);
    EXPECT_TRUE(
        log.Contains("draw result:DrawResult instance: { TotalCount: 2, CorrectCount: 2, Distance: 0, "
                     "RectWidth: 0, RectHeight: 0 }"));
}

TEST_F(StageFlowTest, AStrokeAfterSuccessChangesNothing) {
    Start();
    Solve();
    int cleared = prefs.GetInt("ClearedLevel");
    game->Tap(AnswerLine()[0]);
    game->Frame();
    EXPECT_TRUE(stage().isSucceeded);
    EXPECT_EQ(stage().wrongCount(), 0);
    EXPECT_EQ(prefs.GetInt("ClearedLevel"), cleared);
    EXPECT_EQ(stage().currentLevel(), 2);
}

TEST_F(StageFlowTest, ReplayingAClearedLevelKeepsTheSavedLevel) {
    prefs.SetInt("ClearedLevel", 5);
    Start();
    EXPECT_EQ(stage().currentLevel(), 6);
    stage().Init(3);
    EXPECT_EQ(Day(), "第3天");
    Solve();
    EXPECT_TRUE(stage().isSucceeded);
    EXPECT_EQ(prefs.GetInt("ClearedLevel"), 5);
}

// A saved level outside 0 ... 2147483646 (an edited or damaged store) is read clamped, so
// the day after it still fits in an int; the last day then stays the last day.
TEST_F(StageFlowTest, ASavedLevelOutOfRangeIsReadClampedAndTheRepairLogged) {
    struct Case {
        int stored;
        const char* day;      // at start
        const char* nextDay;  // after solving it and pressing next
        int savedAfter;
        const char* repair;  // the log line, or nullptr when the value is in range
    };
    for (const Case& c : {
             Case{-5, "第1天", "第2天", 1, "ClearedLevel: -5 is outside 0 to 2147483646; read as 0"},
             Case{2147483646, "第2147483647天", "第2147483647天", 2147483646, nullptr},
             Case{2147483647, "第2147483647天", "第2147483647天", 2147483646,
                  "ClearedLevel: 2147483647 is outside 0 to 2147483646; read as 2147483646"},
         }) {
        SCOPED_TRACE(c.stored);
        game.reset();
        log.Clear();
        prefs.SetInt("ClearedLevel", c.stored);
        Start();
        EXPECT_EQ(Day(), c.day);
        if (c.repair) {
            EXPECT_TRUE(log.Contains(c.repair));
        }
        const int coins = prefs.GetInt("TotalCoin");
        SolveAndNext();
        EXPECT_EQ(prefs.GetInt("TotalCoin"), coins + 10);  // solved and paid
        EXPECT_EQ(Day(), c.nextDay);
        EXPECT_EQ(prefs.GetInt("ClearedLevel"), c.savedAfter);
    }
}

TEST_F(StageFlowTest, Level201PlaysTheStageOfLevel1AndTwoInitsLeaveOnePairOfPictures) {
    Start();
    stage().Init(201);
    stage().Init(201);
    game->Frame();
    EXPECT_EQ(stage().stageId, 1);
    EXPECT_EQ(Day(), "第201天");
    EXPECT_EQ(game->world().FindObject("Canvas/Stage/TargetImageSet/StageParent")->childCount(), 2u);
}

TEST_F(StageFlowTest, HintIsFreeOnTheFirstTwoLevels) {
    Start();
    ASSERT_TRUE(game->Click("Canvas/BtnHint"));
    game->Frame();
    EXPECT_TRUE(Shown("AnswerLine001"));
    EXPECT_FALSE(Shown("BtnHint"));
    EXPECT_FALSE(log.Contains("ShowReward"));
}

// A solved day owes its coins at once, saved beside the cleared level: a game closed before
// 下一关 pays them with one coin flight at its next start, and only once. While coins land,
// each one moves from the pending reward into the wallet, so the two always add up.
TEST_F(StageFlowTest, ASolvedDaysCoinsAreOwedUntilTheyLandAndPaidAtTheNextStart) {
    prefs.SetInt("TotalCoin", 5);
    Start();
    Solve();
    EXPECT_EQ(prefs.GetInt("ClearedLevel"), 1);
    EXPECT_EQ(prefs.GetInt("PendingStageReward"), 10);
    EXPECT_EQ(prefs.GetInt("TotalCoin"), 5);
    game.reset();  // closed before 下一关

    Start();
    EXPECT_EQ(Day(), "第2天");
    std::vector<int> sums;
    Subscription s = TotalCoinObserver::Singleton->Coin.Subscribe(
        [&](int c) { sums.push_back(c + prefs.GetInt("PendingStageReward")); });
    game->RunSeconds(2.5);
    EXPECT_EQ(prefs.GetInt("TotalCoin"), 15);
    EXPECT_EQ(prefs.GetInt("PendingStageReward"), 0);
    EXPECT_EQ(sums.size(), 11u);  // the loaded value, then ten landings
    for (int sum : sums) EXPECT_EQ(sum, 15);
    EXPECT_TRUE(log.Contains("StageManager: paying 10 coins of a solved day"));
    s = {};
    game.reset();

    Start();  // nothing owed any more
    game->RunSeconds(2.5);
    EXPECT_EQ(prefs.GetInt("TotalCoin"), 15);

    // Collected the usual way, nothing stays owed; an edited store owes no debt.
    SolveAndNext();
    EXPECT_EQ(prefs.GetInt("TotalCoin"), 25);
    EXPECT_EQ(prefs.GetInt("PendingStageReward"), 0);
    game.reset();
    prefs.SetInt("PendingStageReward", -40);
    Start();
    game->RunSeconds(2.5);
    EXPECT_EQ(prefs.GetInt("TotalCoin"), 25);
}

// From day 3 the hint costs a video; once paid it stays shown for that day after a restart,
// and the next day asks again (day 5: neither a gift day nor the rating's).
TEST_F(StageFlowTest, AHintPaidWithAVideoStaysShownForThatDayAfterARestart) {
    prefs.SetInt("ClearedLevel", 4);
    Start();
    const std::string line = fmt::format("AnswerLine{:03d}", stage().stageId);
    ASSERT_TRUE(game->Click("Canvas/BtnHint"));
    game->RunSeconds(0.5);  // the instant video's answer
    ASSERT_TRUE(Shown(line));
    EXPECT_EQ(prefs.GetInt("PaidHintLevel"), 5);
    game.reset();

    Start();
    game->Frame();
    EXPECT_TRUE(Shown(line));
    EXPECT_FALSE(Shown("BtnHint"));
    SolveAndNext();
    EXPECT_EQ(Day(), "第6天");
    EXPECT_TRUE(Shown("BtnHint"));
    EXPECT_FALSE(Shown(fmt::format("AnswerLine{:03d}", stage().stageId)));
}

TEST_F(StageFlowTest, DragLeavingTheSurfaceSkipsPointsAndReentryAddsTheStraightDistance) {
    Start();
    auto& drawer = *LineDrawer::Singleton;
    Vec2 a{-300, 100}, hint = game->world().FindObject("BtnHint")->transform().position().xy(), b{-100, 100};
    HeadlessGame& runner = *game;
    runner.PointerDown(game->ToWindow(a));
    game->Frame();
    runner.PointerMove(game->ToWindow(hint));  // over the hint button: out of the surface
    game->Frame();
    runner.PointerMove(game->ToWindow(hint + Vec2{10, 0}));
    game->Frame();
    runner.PointerMove(game->ToWindow(b));  // back in
    game->Frame();
    EXPECT_EQ(drawer.positions.size(), 2u);
    EXPECT_NEAR(drawer.distance, 200, 1);
    runner.PointerUp(game->ToWindow(hint));  // release outside: no point added
    game->Frame();
    game->Frame();
    EXPECT_EQ(stage().lastDrawResult().TotalCount, 2);
}

// A release over an element laid above the picture (outside the drawing surface, over the
// answer area) adds no point, so it counts no correct point either: CorrectCount stays within
// TotalCount.
TEST_F(StageFlowTest, ReleaseOutsideTheSurfaceCountsNoCorrectPoint) {
    Start();
    std::vector<Vec2> line = AnswerLine();
    GameObject& cover = game->world().CreateObject("Cover", game->world().FindObject("Canvas"));
    cover.transform().SetSizeDelta({80, 80});
    cover.transform().SetPosition(Vec3(line.back()));
    cover.AddComponent<Image>().SetColor({1, 1, 1, 0});  // takes the pointer, over the answer area
    game->PointerDown(game->ToWindow(line.front()));
    game->Frame();
    game->PointerMove(game->ToWindow(line[line.size() / 2]));
    game->Frame();
    game->PointerMove(game->ToWindow(line.back()));  // onto the cover: out of the surface
    game->Frame();
    game->PointerUp(game->ToWindow(line.back()));
    game->Frame();
    game->Frame();
    const DrawResult& r = stage().lastDrawResult();
    EXPECT_EQ(r.TotalCount, 2);
    EXPECT_EQ(r.CorrectCount, 2);
}

TEST_F(StageFlowTest, EraserTrailStaysWhileDrawingAndIsClearedOnRelease) {
    prefs.SetInt("ClearedLevel", 5);  // day 6 is the eraser stage
    Start();
    ASSERT_EQ(stage().stageId, 6);
    auto& drawer = *LineDrawer::Singleton;
    ASSERT_TRUE(drawer.IsEraserStage());
    auto painted = [&] {
        int n = 0;
        for (Rgba8 p : drawer.texture.pixels) n += p.a != 0;
        return n;
    };
    std::vector<Vec2> line = AnswerLine();
    HeadlessGame& runner = *game;
    runner.PointerDown(game->ToWindow(line[0]));
    game->Frame();
    for (size_t i = 1; i < line.size(); ++i) {
        runner.PointerMove(game->ToWindow(line[i]));
        game->Frame();
    }
    EXPECT_GT(painted(), 1000);
    runner.PointerUp(game->ToWindow(line.back()));
    game->Frame();
    EXPECT_EQ(painted(), 0);
}

}  // namespace
}  // namespace vindrel
