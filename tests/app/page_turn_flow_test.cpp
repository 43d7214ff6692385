// The page turn between days on the real game scene, headless with the shipped remote values
// (the page turn on): the frames of the capture and of the next day's set-up, a stroke on the
// next day while the leaf still turns, and the state dump; and the flow with the turn off.
#include <gtest/gtest.h>

#include "app/headless_game.h"
#include "engine/log.h"
#include "engine/ui/text.h"
#include "game/book/book_infinity.h"
#include "game/book/stage_flip.h"
#include "game/config/remote_config_data_store.h"
#include "game/stage/automation.h"
#include "game/stage/stage_manager.h"
#include "platform/memory_pref_store.h"
#include "support/paths.h"

namespace vindrel {
namespace {

struct PageTurnFlowTest : ::testing::Test {
    MemoryPrefStore prefs;
    LogCapture log;
    HeadlessGame game{prefs, test::ASSETS};

    void SetUp() override {
        game.LoadScene("GameScene");
        book = game.world().FindObjectOfType<BookInfinity>();
        pager = game.world().FindObjectOfType<StageFlip>();
        ASSERT_TRUE(book && pager);
    }
    StageManager& stage() { return game.stage(); }
    std::vector<Vec2> AnswerLine() { return CurrentAnswerLine(game.world()); }
    std::string Day() { return game.world().FindObject("DayText")->GetComponent<Text>()->text(); }
    // Solves the day, presses next and runs to the frame in which the interstitial answers.
    void SolveAndRunToTheAnswer() {
        game.Stroke(AnswerLine());
        game.RunSeconds(1.2);
        ASSERT_TRUE(game.Click("Canvas/BtnNext"));
        for (int i = 0; i < 600 && !log.Contains("game iv callback"); ++i) game.Frame();
        ASSERT_TRUE(log.Contains("game iv callback"));
    }

    BookInfinity* book = nullptr;
    StageFlip* pager = nullptr;
};

TEST_F(PageTurnFlowTest, TheSolvedDayTurnsAwayWhileTheNextIsPlayableBeneath) {
    ASSERT_TRUE(RemoteConfigDataStore::Instance(game.world())->IsPagingAniActive.Value);
    SolveAndRunToTheAnswer();
    // The answer's frame: the turn is asked for at its end.
    EXPECT_TRUE(pager->flipping());
    EXPECT_FALSE(book->pageDragging);
    game.Frame();  // the first end of frame: the capture; the solved day is still set up
    EXPECT_TRUE(book->pageDragging);
    EXPECT_FALSE(book->turning());
    EXPECT_TRUE(stage().isSucceeded);
    EXPECT_EQ(Day(), "第1天");
    game.Frame();  // two ends of frame later: day 2 beneath the leaf, which comes up now
    EXPECT_FALSE(stage().isSucceeded);
    EXPECT_EQ(Day(), "第2天");
    EXPECT_TRUE(book->turning());
    EXPECT_TRUE(log.Contains("_init FlipToNextStage --- 04"));
    nlohmann::json state = game.host().StateJson();
    EXPECT_EQ(state["book"]["turning"], true);
    EXPECT_EQ(state["pager"]["busy"], true);

    // Day 2 is drawn at once, through the leaf: no page widget takes the pointer, and the
    // corner keeps to the pager's arch instead of following the finger.
    const Vec3 ebr = book->EndBottomRight();
    const float xl = ebr.x * 0.9f, h = -ebr.y * 0.9f;  // the spine is at book x 0
    game.Stroke(AnswerLine());
    EXPECT_TRUE(book->turning());  // the whole stroke while the leaf turns
    EXPECT_NEAR(book->f.y, -h * book->f.x * book->f.x / (xl * xl), 0.5f);
    game.Frame();
    EXPECT_TRUE(stage().isSucceeded);
    EXPECT_EQ(prefs.GetInt("ClearedLevel"), 2);

    game.RunSeconds(1.5);
    EXPECT_FALSE(book->turning());
    EXPECT_FALSE(pager->flipping());
    state = game.host().StateJson();
    EXPECT_EQ(state["book"]["turning"], false);
    EXPECT_EQ(state["pager"]["busy"], false);
}

TEST_F(PageTurnFlowTest, WithThePageTurnOffTheNextDayIsSetUpInTheAnswersFrame) {
    RemoteConfigDataStore::Instance(game.world())->IsPagingAniActive.Value = false;
    SolveAndRunToTheAnswer();
    EXPECT_FALSE(stage().isSucceeded);
    EXPECT_EQ(Day(), "第2天");
    EXPECT_TRUE(log.Contains("FlipToNextStage --- 05"));
    game.RunSeconds(1.5);
    EXPECT_FALSE(pager->flipping());
    EXPECT_FALSE(book->pageDragging);
    EXPECT_FALSE(book->turning());
}

}  // namespace
}  // namespace vindrel
