// A build whose stage index lists no stage: every entry point says which file is wrong and
// stops with a non-zero exit, and a game scene built without stages still runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/game_app.h"
#include "app/headless_game.h"
#include "app/validate_stages.h"
#include "engine/log.h"
#include "engine/ui/text.h"
#include "game/stage/hint_btn.h"
#include "game/stage/stage_manager.h"
#include "platform/memory_pref_store.h"
#include "support/paths.h"

namespace vindrel {
namespace {

namespace fs = std::filesystem;

// A folder of its own: ctest runs these tests side by side, and other checkouts share /tmp.
std::string NewTempFolder() {
    std::string tmpl = (fs::temp_directory_path() / "vindrel-empty-index-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) ADD_FAILURE() << "mkdtemp failed for " << tmpl;
    return tmpl;
}

// The baked assets with the stages folder replaced by one holding only the given index.
struct EmptyIndexTest : ::testing::Test {
    std::string root = NewTempFolder() + "/assets";
    std::string index = root + "/stages/index.json";
    std::string expected = index + " lists no stages; it should hold {\"stages\": [1, 2, ...]}, the ids of " +
                           "the stages to play";

    void SetUp() override {
        fs::remove_all(root);
        fs::create_directories(root + "/stages");
        for (const fs::directory_entry& e : fs::directory_iterator(test::ASSETS))
            if (e.path().filename() != "stages")
                fs::create_directory_symlink(e.path(), fs::path(root) / e.path().filename());
        std::ofstream(index) << R"({"stages": []})";
    }
    void TearDown() override { fs::remove_all(fs::path(root).parent_path()); }
};

TEST_F(EmptyIndexTest, ValidateStagesNamesTheIndexAndFails) {
    std::string arg0 = "validate-stages", arg1 = "--assets";
    char* argv[] = {arg0.data(), arg1.data(), root.data()};
    ::testing::internal::CaptureStderr();
    int code = RunValidateStages(3, argv);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 1);
    EXPECT_EQ(err, "validate-stages: " + expected + "\n");
}

TEST_F(EmptyIndexTest, TheGameRefusesToStartWithTheReason) {
    LogCapture log;
    setenv("VINDREL_ASSETS", root.c_str(), 1);
    Options options;
    options.headless = true;
    options.frames = 600;  // the loading scene hands over to the game well before
    options.dataDir = fs::path(root).parent_path() / "data";
    int code = RunGame(options);
    unsetenv("VINDREL_ASSETS");
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(log.Contains("vindrel: cannot start, there is nothing to play: " + expected))
        << log.Texts().back();
}

// The game scene itself, built without stage records, shows no picture and ignores strokes.
TEST_F(EmptyIndexTest, AGameSceneWithoutStagesRunsAndShowsNothingToPlay) {
    LogCapture log;
    MemoryPrefStore prefs;
    HeadlessGame game(prefs, root);
    game.LoadScene("GameScene");
    game.Stroke({{-200, 0}, {0, 100}, {200, 0}});
    game.RunSeconds(1.0);
    StageManager& stage = game.stage();
    EXPECT_TRUE(log.Contains("stages: " + expected));
    EXPECT_TRUE(log.Contains("StageManager: no stage record for level 1; nothing to play"));
    EXPECT_FALSE(stage.CurrentImageSet()->gameObject().activeSelf());
    EXPECT_FALSE(stage._btnHint->gameObject().activeSelf());
    EXPECT_FALSE(stage.isSucceeded);
    EXPECT_EQ(stage.wrongCount(), 0);
    EXPECT_EQ(prefs.GetInt("ClearedLevel"), 0);
    EXPECT_EQ(game.world().FindObject("DayText")->GetComponent<Text>()->text(), "第1天");
}

}  // namespace
}  // namespace vindrel
