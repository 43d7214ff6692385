// TextureLibrary on a real GL device: what Load keeps and what Acquire and Release share and
// free again.
#include "engine/render/texture_library.h"

#include <gtest/gtest.h>

#include <memory>

#include "backends/render_fixture.h"
#include "engine/runner.h"
#include "support/paths.h"

namespace vindrel::testing {
namespace {

struct TextureLibraryTest : RenderFixture {
    void SetUp() override {
        RenderFixture::SetUp();
        library = std::make_unique<TextureLibrary>(runner.world(), &Device(), test::ASSETS);
    }
    void TearDown() override { library.reset(); }
    bool Alive(TextureId id) { return Device().TextureSize(id).width > 0; }
    HeadlessRunner runner;
    std::unique_ptr<TextureLibrary> library;
    TextureLibrary& textures() { return *library; }
};

TEST_F(TextureLibraryTest, AnAcquiredTextureLivesUntilItsLastHolderReleasesIt) {
    Sprite first = textures().Acquire("ui/coin.png");
    Sprite second = textures().Acquire("ui/coin.png");
    ASSERT_TRUE(first.texture);
    EXPECT_EQ(first.texture, second.texture) << "one texture for both holders";
    EXPECT_EQ(first.pixelSize, (Vec2{96, 96}));
    EXPECT_EQ(textures().heldCount(), 1u);
    textures().Release("ui/coin.png");
    EXPECT_TRUE(Alive(first.texture));
    textures().Release("ui/coin.png");
    EXPECT_FALSE(Alive(first.texture));
    EXPECT_EQ(textures().heldCount(), 0u);
    textures().Release("ui/coin.png");
    EXPECT_TRUE(runner.log().Contains("TextureLibrary: released ui/coin.png, which nobody holds"));
    Sprite again = textures().Acquire("ui/coin.png");  // decoded and uploaded anew
    EXPECT_TRUE(Alive(again.texture));
}

TEST_F(TextureLibraryTest, WhatLoadKeepsStaysWhateverIsReleased) {
    Sprite held = textures().Acquire("ui/dust.png");
    Sprite kept = textures().Load("ui/dust.png");  // a holder's texture becomes a kept one
    EXPECT_EQ(kept.texture, held.texture);
    EXPECT_EQ(textures().Acquire("ui/dust.png").texture, kept.texture);
    textures().Release("ui/dust.png");
    textures().Release("ui/dust.png");
    EXPECT_TRUE(Alive(kept.texture));
    EXPECT_EQ(textures().heldCount(), 0u);
}

}  // namespace
}  // namespace vindrel::testing
