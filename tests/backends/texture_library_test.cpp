// TextureLibrary on a real GL device: what Load keeps and what Acquire and Release share and
// free again, and art that arrives after it was loaded.
#include "engine/render/texture_library.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <thread>

#include "backends/render_fixture.h"
#include "engine/render/bitmap.h"
#include "engine/runner.h"
#include "engine/services.h"
#include "platform/asset_fetch.h"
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
    // One quad of `texture` over the whole screen, as `list`; the colour at its centre.
    Rgba8 Shown(TextureId texture, DrawList& list) {
        list = {};
        DrawListBuilder b(list);
        DrawStyle style;
        style.texture = texture;
        style.blend = BlendMode::Opaque;
        AddQuad(b, style, 128, 128, 256, 256);
        b.Finish();
        Device().Render(list);
        return ScreenAt(128, 128);
    }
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

// Files that arrive when the test says so; records how each was asked for last.
struct LateFiles final : AssetFetch {
    std::map<std::string, Availability> state;
    std::map<std::string, std::string> asked;  // path -> "need" or "want"
    Availability Need(const std::string& path) override { return Ask(path, "need"); }
    Availability Want(const std::string& path) override { return Ask(path, "want"); }
    Availability Ask(const std::string& path, const char* how) {
        asked[path] = how;
        auto it = state.find(path);
        return it == state.end() ? Availability::Pending : it->second;
    }
};

TEST_F(TextureLibraryTest, ArtAnnouncedForLaterShowsTheFrameItArrivesAndIsFetchedFirstOnceDrawn) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(::testing::TempDir()) / "late_art";
    fs::remove_all(root);
    fs::create_directories(root / "ui");
    LateFiles fetch;
    runner.world().services().assetFetch = &fetch;
    TextureLibrary late(runner.world(), &Device(), root.string());
    late.ExpectLater("ui/coin.png", {96, 96});
    late.ExpectLater("ui/gone.png", {8, 4});
    fs::copy_file(fs::path(test::ASSETS) / "ui/picture_missing.png", root / "ui/picture_missing.png");
    late.SetMissingArt("ui/picture_missing.png");

    EXPECT_TRUE(late.Exists("ui/coin.png"));
    Sprite coin = late.Load("ui/coin.png");
    ASSERT_TRUE(coin.texture);
    EXPECT_EQ(coin.pixelSize, (Vec2{96, 96})) << "sized as announced before it is here";
    EXPECT_EQ(Device().TextureSize(coin.texture), (IntSize{96, 96}));
    EXPECT_EQ(late.pendingCount(), 1u);
    late.Render();
    EXPECT_EQ(fetch.asked["ui/coin.png"], "want") << "loaded but not shown: in the background";
    DrawList list;
    EXPECT_EQ(Shown(coin.texture, list).a, 0) << "blank until the file is here";
    late.NoteDrawn(list);
    late.Render();
    EXPECT_EQ(fetch.asked["ui/coin.png"], "need") << "shown: ahead of the background";

    // It arrives: the same texture gets the file's pixels, and the frame redraws.
    fs::copy_file(fs::path(test::ASSETS) / "ui/coin.png", root / "ui/coin.png");
    fetch.state["ui/coin.png"] = AssetFetch::Availability::Ready;
    runner.world().ClearChanged();
    late.Render();
    EXPECT_EQ(late.pendingCount(), 0u);
    EXPECT_TRUE(runner.world().changed());
    const Bitmap file = LoadBitmapOrPlaceholder((root / "ui/coin.png").string());
    const size_t centre = (static_cast<size_t>(48) * 96 + 48) * 4;
    const Rgba8 want{file.rgba[centre], file.rgba[centre + 1], file.rgba[centre + 2], 255};
    EXPECT_TRUE(Near(Shown(coin.texture, list), want, 12))
        << Describe(Shown(coin.texture, list)) << " vs " << Describe(want);

    // One that cannot be fetched: the missing-art picture, stretched to its size, and a log line.
    Sprite gone = late.Load("ui/gone.png");
    fetch.state["ui/gone.png"] = AssetFetch::Availability::Failed;
    late.Render();
    EXPECT_TRUE(
        runner.log().Contains("TextureLibrary: ui/gone.png could not be fetched; shown as missing art"));
    EXPECT_EQ(Device().TextureSize(gone.texture), (IntSize{8, 4}));
    runner.world().services().assetFetch = nullptr;
}

TEST_F(TextureLibraryTest, PreloadedPicturesAreUploadedOverTheNextFramesAndLoadFindsThem) {
    ImagePrefetch prefetch;
    textures().SetPrefetch(&prefetch);
    const int live = window->Renderer().LiveTextureCount();
    textures().PreloadFolder("ui/room");
    const size_t queued = textures().preloadingCount();
    EXPECT_GT(queued, 10u);
    for (int i = 0; i < 5000 && textures().preloadingCount() > 0; ++i) {
        runner.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(textures().preloadingCount(), 0u);
    EXPECT_EQ(window->Renderer().LiveTextureCount() - live, int(queued));
    const Sprite sofa = textures().Load("ui/room/sofa.png");
    EXPECT_TRUE(Alive(sofa.texture));
    EXPECT_EQ(sofa.pixelSize, (Vec2{350, 280}));
    EXPECT_EQ(textures().decodedOnLoad(), 0);
    EXPECT_EQ(window->Renderer().LiveTextureCount() - live, int(queued));  // no second copy
    textures().SetPrefetch(nullptr);
}

}  // namespace
}  // namespace vindrel::testing
