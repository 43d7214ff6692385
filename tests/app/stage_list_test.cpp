// The stage list on the real game scene, headless: opened, scrolled and chosen from through
// the real raycast; its cards' marks against the saved cleared level; thumbnails held only by
// the cards alive; and a replayed day that leaves the saved level alone.
#include <gtest/gtest.h>

#include <set>

#include "app/headless_game.h"
#include "engine/render/texture_library.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "game/book/grid_item.h"
#include "game/book/stage_list_manager.h"
#include "game/config/remote_config_data_store.h"
#include "game/stage/automation.h"
#include "game/stage/stage_catalog.h"
#include "game/stage/stage_manager.h"
#include "platform/memory_pref_store.h"
#include "support/paths.h"

namespace vindrel {
namespace {

struct StageListTest : ::testing::Test {
    MemoryPrefStore prefs;
    LogCapture log;
    std::unique_ptr<HeadlessGame> game;

    void Start(int cleared) {
        prefs.SetInt("ClearedLevel", cleared);
        game = std::make_unique<HeadlessGame>(prefs, test::ASSETS, SdkSetupOptions{.ads = "instant"});
        game->LoadScene("GameScene");
        game->Frame();
    }
    StageManager& stage() { return game->stage(); }
    StageListManager& list() { return *stage()._stageList; }
    InfiniteVerticalGridScroll& grid() { return *list()._stageList; }
    GameObject* Day(int day) { return game->world().FindObject("Day" + std::to_string(day)); }
    GridItem& Item(int day) { return *Day(day)->GetComponent<GridItem>(); }
    bool Shown(GameObject* o) { return o && o->activeInHierarchy(); }
    std::string DayLabel() { return game->world().FindObject("DayText")->GetComponent<Text>()->text(); }
    TextureLibrary& textures() { return *game->world().GetSystem<TextureLibrary>(); }
    void Open() {
        ASSERT_TRUE(game->Click("StageListOpenBtn"));
        game->Frame();
        ASSERT_TRUE(list().isShown());
    }
    // Drags the grid's content up (towards later days) by `distance` world units, slowly.
    void DragUp(float distance) {
        Vec2 at{0, -500};
        game->PointerDown(game->ToWindow(at));
        for (float moved = 0; moved < distance; moved += 40) {
            at.y += 40;
            game->PointerMove(game->ToWindow(at));
            game->Frame();
            if (at.y > 500) {  // lift and start again lower down
                game->PointerUp(game->ToWindow(at));
                game->Frame();
                at.y = -500;
                game->PointerDown(game->ToWindow(at));
            }
        }
        game->PointerUp(game->ToWindow(at));
        grid().StopMovement();
        game->RunSeconds(0.3);
    }
    // The pictures the cards alive show (days of one stage share one).
    size_t ThumbnailsShown() {
        std::set<std::string> paths;
        for (GameObject* item : grid().CurrentItems())
            if (item->GetComponent<GridItem>()->_thumbnail->shown())
                paths.insert(item->GetComponent<GridItem>()->thumbnailPath);
        return paths.size();
    }
};

struct MarksCase {
    int cleared;
};

class StageListMarksTest : public StageListTest, public ::testing::WithParamInterface<MarksCase> {};

// Cleared days (index < c) carry the check mark and their after picture, the next day is open
// and unmarked, and every later day is locked and takes no click.
TEST_P(StageListMarksTest, EachDayIsClearedOpenOrLockedByTheSavedLevel) {
    const int c = GetParam().cleared;
    Start(c);
    EXPECT_FALSE(Day(1)) << "no cards before the list is first shown";
    Open();
    for (int day = 1; day <= 12; ++day) {
        SCOPED_TRACE("day " + std::to_string(day));
        ASSERT_TRUE(Day(day));
        GridItem& item = Item(day);
        EXPECT_EQ(item.Index, day - 1);
        EXPECT_EQ(item._title->text(), "第" + std::to_string(day) + "天");
        EXPECT_EQ(Shown(item._check.get()), day <= c);
        EXPECT_EQ(Shown(item._lock.get()), day > c + 1);
        EXPECT_EQ(item.interactable(), day <= c + 1);
        DayThumbnail& thumbnail = *item._thumbnail;
        EXPECT_EQ(thumbnail.shown(), day <= c);
        if (thumbnail.shown()) {
            const Image& picture = *thumbnail._image;
            // The day's own stage, baked at the size the card draws it.
            const int id =
                StageIdForLevel(day, RemoteConfigDataStore::DefaultStageIdList(), list()._stageIds);
            EXPECT_EQ(picture.sprite().pixelSize, picture.transform().rect().size());
            EXPECT_EQ(item.thumbnailPath, StageListManager::ThumbnailPath(id));
        }
    }
    EXPECT_EQ(textures().HeldCount("/thumb.png"), size_t(std::min(c, 12)));
    const nlohmann::json dumped = GameStateJson(game->world())["stageList"];
    EXPECT_EQ(dumped["shown"], true);
    EXPECT_EQ(dumped["days"], 200);
    EXPECT_EQ(dumped["firstDay"], 1);
    EXPECT_EQ(dumped["lastDay"], grid().EndViewIndex());
    EXPECT_TRUE(Day(grid().EndViewIndex()));
    EXPECT_FALSE(Day(grid().EndViewIndex() + 1));
    // A locked day takes no click: the list stays open on the same day.
    const int level = stage().currentLevel();
    ASSERT_TRUE(game->Click("Day" + std::to_string(c + 2)));
    EXPECT_TRUE(list().isShown());
    EXPECT_EQ(stage().currentLevel(), level);
}

INSTANTIATE_TEST_SUITE_P(Saved, StageListMarksTest, ::testing::Values(MarksCase{0}, MarksCase{5}),
                         [](const auto& saved) { return "Cleared" + std::to_string(saved.param.cleared); });

// The open list is modal: at every other button of the screen, the topmost hit is the list's.
TEST_F(StageListTest, TheOpenListTakesEveryTapMeantForTheButtonsBehindIt) {
    Start(12);
    Open();
    EventSystem& events = *game->world().GetSystem<EventSystem>();
    int checked = 0;
    game->world().Roots().front()->Walk([&](GameObject& o) {
        if (!o.activeInHierarchy() || !o.GetComponent<Button>() || o.IsChildOf(list().gameObject())) return;
        if (&o == &list()._stageListOpenBtn->gameObject()) return;  // its own, covered too (below)
        std::vector<RaycastResult> hits;
        const Vec2 centre = o.transform().TransformPoint(Vec3(o.transform().rect().center())).xy();
        events.RaycastAll(game->world().WorldToScreen(centre), hits);
        ASSERT_FALSE(hits.empty()) << o.Path();
        EXPECT_TRUE(hits.front().gameObject->IsChildOf(list().gameObject())) << o.Path() << " is reachable";
        ++checked;
    });
    EXPECT_GE(checked, 3) << "the gear, the collection and the hint at least";
    ASSERT_TRUE(game->Click("StageListOpenBtn"));
    EXPECT_TRUE(list().isShown());
}

TEST_F(StageListTest, ChoosingDaySixHidesTheListAndStartsLevelSixOnce) {
    Start(5);
    std::vector<int> chosen;
    Subscription sub = list().OnClickOne().Subscribe([&](int i) { chosen.push_back(i); });
    stage().Init(2);  // playing some other day meanwhile
    Open();
    ASSERT_TRUE(game->Click("Day6"));
    EXPECT_EQ(chosen, std::vector<int>{5});
    EXPECT_FALSE(list().isShown());
    EXPECT_FALSE(Shown(list()._stageBg.get()));
    EXPECT_EQ(stage().currentLevel(), 6);
    EXPECT_EQ(DayLabel(), "第6天");
    EXPECT_EQ(prefs.GetInt("ClearedLevel"), 5);
}

TEST_F(StageListTest, ClosingKeepsTheCardsAndOpeningAgainBringsTheirMarksUpToDate) {
    Start(5);
    Open();
    GameObject* day6 = Day(6);
    GameObject* day7 = Day(7);
    ASSERT_TRUE(game->Click("StageListCloseBtn"));
    EXPECT_FALSE(list().isShown());
    prefs.SetInt("ClearedLevel", 6);  // day 6 solved while the list was hidden
    Open();
    EXPECT_EQ(Day(6), day6) << "the same cards";
    EXPECT_EQ(Day(7), day7);
    EXPECT_TRUE(Shown(Item(6)._check.get()));
    EXPECT_TRUE(Item(6)._thumbnail->shown());
    EXPECT_FALSE(Shown(Item(7)._lock.get()));
    EXPECT_TRUE(Item(7).interactable());
    EXPECT_TRUE(Shown(Item(8)._lock.get()));
}

TEST_F(StageListTest, TheGridIsSizedToTheStageListAFrameAfterStartAndAgainAfterAFetch) {
    prefs.SetInt("ClearedLevel", 0);
    game = std::make_unique<HeadlessGame>(prefs, test::ASSETS, SdkSetupOptions{.ads = "instant"});
    game->LoadScene("GameScene");
    EXPECT_EQ(grid().MaxCount, 100) << "until the first frame has passed: as created";
    game->Frame();
    game->Frame();
    EXPECT_EQ(grid().MaxCount, 200);
    EXPECT_TRUE(log.Contains("_stageList.MaxCount: 200"));
    RemoteConfigDataStore& store = *RemoteConfigDataStore::Instance(game->world());
    store.StageIdList.Value = {1, 2, 3, 4, 5, 6, 7};  // what a later fetch might deliver
    for (auto& subscriber : std::vector<std::function<void()>>(store.OnFetched)) subscriber();
    game->Frame();
    EXPECT_EQ(grid().MaxCount, 7);
    Open();
    DragUp(1500);
    EXPECT_TRUE(Day(7));
    EXPECT_FALSE(Day(8)) << "no day past the configured list";
}

// Scrolling far down and back makes and destroys cards as they come and go; the thumbnails
// held are always those of the cleared cards alive.
TEST_F(StageListTest, ThumbnailsAreHeldOnlyByTheCardsAlive) {
    Start(60);
    Open();
    EXPECT_EQ(textures().HeldCount("/thumb.png"), ThumbnailsShown());
    DragUp(6000);
    EXPECT_FALSE(Day(1)) << "the first rows are gone";
    EXPECT_GE(grid().StartViewIndex(), 30);
    const size_t alive = grid().CurrentItems().size();
    EXPECT_LE(alive, 30u);
    EXPECT_EQ(textures().HeldCount("/thumb.png"), ThumbnailsShown());
    ASSERT_TRUE(Day(grid().StartViewIndex() + 1));
    EXPECT_EQ(Day(grid().StartViewIndex() + 1)->GetComponent<GridItem>()->Index, grid().StartViewIndex());
    game->world()
        .FindObject("StageGrid")
        ->GetComponent<InfiniteVerticalGridScroll>()
        ->SetVerticalNormalizedPosition(1);
    game->RunSeconds(2);
    EXPECT_EQ(grid().StartViewIndex(), 0);
    EXPECT_LE(grid().CurrentItems().size(), alive) << "the rows far below are let go at the list's start too";
    EXPECT_EQ(textures().HeldCount("/thumb.png"), ThumbnailsShown());
}

// The player replays day 2 from the list and comes back to their own day, all by taps and a
// stroke through the real raycast; the saved level never moves.
TEST_F(StageListTest, ReplayDayTwoThenComeBackToYourDay) {
    Start(3);
    ASSERT_EQ(DayLabel(), "第4天");
    Open();
    ASSERT_TRUE(game->Click("Day2"));
    EXPECT_EQ(DayLabel(), "第2天");
    EXPECT_EQ(stage().stageId, 2);
    std::vector<Vec2> line;
    const LineRenderer& answer = *stage().CurrentImageSetModel().AnswerLine;
    for (int i = 0; i < answer.positionCount(); ++i)
        line.push_back(answer.transform().TransformPoint(answer.GetPosition(i)).xy());
    game->Stroke(line);
    game->Frame();
    EXPECT_TRUE(stage().isSucceeded);
    game->RunSeconds(1.1);
    ASSERT_TRUE(game->Click("Canvas/BtnNext"));
    game->RunSeconds(3);
    EXPECT_EQ(DayLabel(), "第3天") << "the day after the replayed one";
    EXPECT_EQ(prefs.GetInt("ClearedLevel"), 3);
    Open();
    EXPECT_FALSE(Shown(Item(4)._lock.get()));
    ASSERT_TRUE(game->Click("Day4"));
    EXPECT_EQ(DayLabel(), "第4天");
    EXPECT_EQ(stage().currentLevel(), 4);
    EXPECT_FALSE(stage().isSucceeded);
    EXPECT_EQ(prefs.GetInt("ClearedLevel"), 3);
}

}  // namespace
}  // namespace vindrel
