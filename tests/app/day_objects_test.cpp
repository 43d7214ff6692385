// What the game scene holds of the stages, on the real scene: only the day on screen has its
// objects (answer area, captions, answer line, guide); the day on screen and the next two keep
// their pictures, the next ones are built once the page lies still, a day left behind lets its
// textures go, and a day that comes back (the stage list) builds them again.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "app/headless_game.h"
#include "engine/effects/line_renderer.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/texture_library.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "game/book/stage_flip.h"
#include "game/stage/automation.h"
#include "game/stage/stage_manager.h"
#include "platform/memory_pref_store.h"
#include "support/paths.h"

namespace vindrel {
namespace {

struct DayObjectsTest : ::testing::Test {
    MemoryPrefStore prefs;
    LogCapture log;
    HeadlessGame game{prefs, test::ASSETS};

    void SetUp() override { game.LoadScene("GameScene"); }
    StageManager& stage() { return game.stage(); }
    Resources& resources() { return game.world().resources(); }
    TextureLibrary& textures() { return *game.world().GetSystem<TextureLibrary>(); }
    bool Built(int stageId) {
        return resources().IsLoaded(ImageSet::GetPathOfStageBefore(stageId)) &&
               resources().IsLoaded(ImageSet::GetPathOfStageAfter(stageId));
    }
    bool Held(int stageId) {
        return textures().HeldCount(fmt::format("stages/{:03d}/before.png", stageId)) == 1 &&
               textures().HeldCount(fmt::format("stages/{:03d}/after.png", stageId)) == 1;
    }
    void RunUntilThePageLiesStill() {
        for (int i = 0; i < 600 && stage()._pager->flipping(); ++i) game.Frame();
        game.RunSeconds(0.2);
    }
    bool Shown(const char* name) {
        GameObject* o = game.world().FindObject(name);
        return o && o->activeInHierarchy();
    }
    void Solve() {
        game.Stroke(CurrentAnswerLine(game.world()));
        game.RunSeconds(1.2);
    }
    // Turns the pen offer down if one comes, presses next and waits for the next day to lie
    // still.
    void Next() {
        const int level = stage().currentLevel() - 1;
        if (Shown("SkinCancelBtn")) game.Click("SkinCancelBtn");
        ASSERT_TRUE(game.Click("Canvas/BtnNext"));
        for (int i = 0; i < 600 && stage().isSucceeded; ++i) game.Frame();
        ASSERT_FALSE(stage().isSucceeded);
        ASSERT_EQ(stage().currentLevel(), level + 1);
        RunUntilThePageLiesStill();
    }
    void SolveAndNext() {
        Solve();
        Next();
    }
};

// The names under a container of the stage area, in order.
std::vector<std::string> Children(World& world, const char* path) {
    std::vector<std::string> names;
    if (GameObject* parent = world.FindObject(path))
        for (size_t i = 0; i < parent->childCount(); ++i) names.push_back(parent->GetChild(i)->name());
    return names;
}

TEST_F(DayObjectsTest, OnlyTheDayOnScreenHasItsObjectsWhateverTheCatalogueHolds) {
    ASSERT_GT(stage().ImageSetModelList().size(), 10u);
    World& world = game.world();
    EXPECT_EQ(Children(world, "Canvas/Stage/AnswerAreas"), (std::vector<std::string>{"AnswerArea001"}));
    EXPECT_EQ(Children(world, "Canvas/Telops"),
              (std::vector<std::string>{"TelopBefore001", "TelopAfter001"}));
    EXPECT_EQ(Children(world, "Canvas/Stage/AnswerLines"), (std::vector<std::string>{"AnswerLine001"}));
    EXPECT_EQ(Children(world, "Canvas/Stage/Guides"), (std::vector<std::string>{"Nav001"}));
    const Ref<LineRenderer> dayOneLine = stage().CurrentImageSetModel().AnswerLine;
    ASSERT_TRUE(dayOneLine);

    SolveAndNext();
    const std::string two = fmt::format("{:03d}", stage().stageId);
    EXPECT_EQ(Children(world, "Canvas/Stage/AnswerAreas"), (std::vector<std::string>{"AnswerArea" + two}));
    EXPECT_EQ(Children(world, "Canvas/Telops"),
              (std::vector<std::string>{"TelopBefore" + two, "TelopAfter" + two}));
    EXPECT_EQ(Children(world, "Canvas/Stage/AnswerLines"), (std::vector<std::string>{"AnswerLine" + two}));
    EXPECT_FALSE(dayOneLine) << "day 1's answer line is gone";
    EXPECT_TRUE(stage().CurrentImageSetModel().AnswerLine);
    EXPECT_TRUE(world.FindObject("TelopBefore" + two)->activeInHierarchy());
}

TEST_F(DayObjectsTest, TheDayOnScreenAndTheNextTwoKeepTheirPicturesAndNoOthers) {
    const int day1 = stage().GetStageIdFromLevel(1), day2 = stage().GetStageIdFromLevel(2),
              day3 = stage().GetStageIdFromLevel(3), day4 = stage().GetStageIdFromLevel(4);
    game.RunSeconds(0.2);
    for (int id : {day1, day2, day3}) {
        EXPECT_TRUE(Built(id)) << "stage " << id << " built ahead of its day";
        EXPECT_TRUE(Held(id)) << "stage " << id;
    }
    EXPECT_FALSE(Built(day4));

    SolveAndNext();
    SolveAndNext();
    SolveAndNext();  // day 4 on screen
    EXPECT_FALSE(Built(day1));
    EXPECT_FALSE(Built(day2));
    EXPECT_FALSE(Built(day3));
    EXPECT_TRUE(Built(day4));
    EXPECT_EQ(textures().HeldCount(fmt::format("stages/{:03d}/before.png", day1)), 0u);
    EXPECT_EQ(textures().HeldCount("/before.png"), 3u) << "days 4, 5 and 6";
    EXPECT_EQ(textures().HeldCount("/after.png"), 3u);
    EXPECT_FALSE(log.Contains("which nobody holds"));

    stage().Init(1);  // the stage list replays day 1
    game.Frame();
    EXPECT_TRUE(Built(day1));
    EXPECT_TRUE(Held(day1));
    EXPECT_FALSE(Built(day4)) << "not among day 1 and the two after it";
    GameObject* shown = game.world().FindObject(
        fmt::format("Canvas/Stage/TargetImageSet/StageParent/{:03d}_Before(Clone)", day1));
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->activeInHierarchy());
}

// A day's guide is made anew each time its day comes back, yet it goes on circling from where
// it stopped, as a guide that had stayed in the scene would.
TEST_F(DayObjectsTest, ADayChosenAgainResumesItsGuideWhereItWasLeft) {
    game.RunSeconds(1.5);
    const Ref<GameObject> first(game.world().FindObject("Canvas/Stage/Guides/Nav001"));
    ASSERT_TRUE(first);
    Solve();  // the guide stops where it is
    const float left = first->transform().localRotation();
    ASSERT_NE(left, 0.f) << "the guide circles";
    Next();
    EXPECT_FALSE(first) << "gone with its day";
    stage().Init(1);
    const Ref<GameObject> back = stage().CurrentImageSetModel().Nav;
    ASSERT_TRUE(back);
    EXPECT_FLOAT_EQ(back->transform().localRotation(), left);
}

}  // namespace
}  // namespace vindrel
