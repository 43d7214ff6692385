// StageManager::Wire: a scene that leaves out a required reference says which one; the one
// reference that may be absent (the pointing hand) is not asked for.
#include "game/stage/stage_manager.h"
#include "support/game_fixture.h"

namespace vindrel {
namespace {

using StageWiringTest = test::GameFixture;

TEST_F(StageWiringTest, EachMissingRequiredReferenceIsLoggedByName) {
    StageManager& stage = world.CreateObject("StageManager").AddComponent<StageManager>();
    GameObject& clip = world.CreateObject("Clip");
    Button& button = clip.AddComponent<Button>();
    LogCapture log;
    stage.Wire({._btnNext = Ref<Button>(&button), ._myAppVideoClip = Ref<Button>(&button)});
    std::vector<std::string> errors;
    for (const LogCapture::Line& line : log.Lines())
        if (line.level == LogLevel::Error) errors.push_back(line.text);
    const std::string prefix = "StageManager: the scene gives no ";
    std::vector<std::string> expected;
    for (const char* name : {"_targetImageSet", "_dayText", "_crackers", "_btnHint", "_ratingPanel",
                             "_progress", "_skinGetPanel", "_penSkinImageSetter", "_stageList", "_pager",
                             "_dAnim", "_totalCoinText", "_addCoinText", "_roomManager"})
        expected.push_back(prefix + name);
    EXPECT_EQ(errors, expected);
    EXPECT_EQ(stage._btnNext.get(), &button);
}

}  // namespace
}  // namespace vindrel
