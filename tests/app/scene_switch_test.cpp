// The switch from the loading screen to the game scene: while the bar fills, the game scene's
// pictures (its interface art and the pictures of the day it opens on) are decoded on other
// threads and uploaded a few a frame, so neither the frame that builds the game scene nor the
// ones after it decode a picture.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/headless_game.h"
#include "backends/headless/headless_window.h"
#include "engine/render/texture_library.h"
#include "engine/world.h"
#include "platform/memory_pref_store.h"
#include "support/paths.h"

namespace vindrel {
namespace {

TEST(SceneSwitchTest, TheGameSceneFindsItsPicturesLoadedWhileTheBarFilled) {
    setenv("GALLIUM_DRIVER", "llvmpipe", 1);
    std::string error;
    auto window = headless::HeadlessWindow::Create(WindowConfig{}, nullptr, error);
    ASSERT_TRUE(window) << error;
    for (int cleared : {0, 5}) {  // day 1, and day 6 (the eraser's, with the picture it uncovers)
        SCOPED_TRACE(cleared);
        MemoryPrefStore prefs;
        prefs.SetInt("ClearedLevel", cleared);
        HeadlessGame game(prefs, test::ASSETS, "instant", &window->Device());
        game.LoadScene("LoadingScene");
        TextureLibrary& textures = *game.world().GetSystem<TextureLibrary>();
        game.RunSeconds(0.1);
        EXPECT_GT(textures.preloadingCount(), 10u);
        // Frames come faster than real ones here: the bar waits (frozen time) until the
        // decoding threads are through, as three seconds of real frames would.
        game.world().time().timeScale = 0;
        for (int i = 0; i < 5000 && textures.preloadingCount() > 0; ++i) {
            game.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(textures.preloadingCount(), 0u);
        game.world().time().timeScale = 1;
        const int decodedBefore = textures.decodedOnLoad();
        int frames = 0;
        while (game.world().activeSceneName() != "GameScene" && frames < 600) {
            game.Frame();
            ++frames;
        }
        ASSERT_EQ(game.world().activeSceneName(), "GameScene");
        EXPECT_GT(frames, 150);  // the bar keeps its timing
        game.RunSeconds(0.5);
        EXPECT_EQ(textures.decodedOnLoad(), decodedBefore);
    }
}

}  // namespace
}  // namespace vindrel
