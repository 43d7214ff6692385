// The collection screen's two small saved values: restored when they start, written back on
// every change, and a damaged list read as far as it holds ids.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "game/meta/collection_saved.h"
#include "support/game_fixture.h"

namespace vindrel {
namespace {

struct CollectionSavedTest : test::GameFixture {
    LogCapture log;
};

TEST_F(CollectionSavedTest, TheUnlockedListReadsTheSavedIdsAndWritesTheWholeListOnEachAddition) {
    struct Case {
        const char* saved;  // nullptr: nothing saved
        std::vector<int> read;
        const char* afterAdding7;
        bool logged;
    } cases[] = {
        {nullptr, {0}, "0,7", false},      {"0,3,12", {0, 3, 12}, "0,3,12,7", false},
        {"0,7", {0, 7}, nullptr, false},  // present already: nothing to write
        {"1,x,2,", {1, 2}, "1,2,7", true}, {"", {}, "7", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved ? c.saved : "nothing saved");
        prefs.Clear();
        log.Clear();
        if (c.saved) prefs.SetString("SKIN_CHARACTER_UNLOCKED", c.saved);
        CollectionSkinUnlockedList& list =
            world.CreateObject("List").AddComponent<CollectionSkinUnlockedList>();
        runner.Frame();
        EXPECT_EQ(list.Key(), "SKIN_CHARACTER_UNLOCKED");
        EXPECT_EQ(list.Value(), c.read);
        EXPECT_EQ(log.Lines().empty(), !c.logged);
        list.Add(7);
        EXPECT_EQ(prefs.GetString("SKIN_CHARACTER_UNLOCKED", "(none)"),
                  c.afterAdding7 ? c.afterAdding7 : (c.saved ? c.saved : "(none)"));
        world.Destroy(list.gameObject());
        runner.Frame();
    }
}

TEST_F(CollectionSavedTest, TheChosenItemIsRestoredAndSavedBack) {
    CollectionSkinSelected& chosen = world.CreateObject("Chosen").AddComponent<CollectionSkinSelected>();
    chosen._defaultItemId = 4;
    runner.Frame();
    EXPECT_EQ(chosen.Value(), 4);
    EXPECT_EQ(prefs.GetInt("SKIN_CHARACTER", -1), 4) << "saved at once";
    chosen.Set(9);
    EXPECT_EQ(chosen.Read(), 9);
}

}  // namespace
}  // namespace vindrel
