// TextureLibrary on a real GL device: what Load keeps and what Acquire and Release share and
// free again, art that arrives after it was loaded, and the holds of object templates and
// their copies (TextureHold).
#include "engine/render/texture_library.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <thread>

#include "backends/render_fixture.h"
#include "engine/render/bitmap.h"
#include "engine/render/texture_hold.h"
#include "engine/resources.h"
#include "engine/runner.h"
#include "engine/services.h"
#include "engine/world.h"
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
    // The pixels of a `size` quad at the corner, drawn from `uv` of `texture` over a plain clear.
    std::vector<uint8_t> DrawnAtCorner(TextureId texture, Rect uv, Vec2 size, IntRect read) {
        DrawList list;
        list.clearColor = {20, 40, 60, 255};
        DrawListBuilder b(list);
        DrawVertex v[4];
        Quad(v, 0, 0, size.x, size.y, 0, {}, 0, 0, uv.x, uv.y, uv.width, uv.height);
        b.AddQuad(DrawStyle{texture}, v);
        Device().Render(list);
        std::vector<uint8_t> pixels;
        EXPECT_TRUE(Device().ReadPixels(SCREEN_TARGET, read, pixels));
        return pixels;
    }
};

TEST_F(TextureLibraryTest, AnAcquiredTextureLivesUntilItsLastHolderReleasesIt) {
    Sprite first = textures().Acquire("stages/001/thumb.png");
    Sprite second = textures().Acquire("stages/001/thumb.png");
    ASSERT_TRUE(first.texture);
    EXPECT_EQ(first.texture, second.texture) << "one texture for both holders";
    EXPECT_EQ(first.pixelSize, (Vec2{220, 220}));
    EXPECT_EQ(textures().heldCount(), 1u);
    textures().Release("stages/001/thumb.png");
    EXPECT_TRUE(Alive(first.texture));
    textures().Release("stages/001/thumb.png");
    EXPECT_FALSE(Alive(first.texture));
    EXPECT_EQ(textures().heldCount(), 0u);
    textures().Release("stages/001/thumb.png");
    EXPECT_TRUE(runner.log().Contains("TextureLibrary: released stages/001/thumb.png, which nobody holds"));
    Sprite again = textures().Acquire("stages/001/thumb.png");  // decoded and uploaded anew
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
    // The pens: their gift pictures, each its own file, and (once) the page of the atlas that
    // holds their icons and worn pens.
    textures().PreloadFolder("pens");
    const size_t queued = textures().preloadingCount();
    EXPECT_EQ(queued, 13u);
    for (int i = 0; i < 5000 && textures().preloadingCount() > 0; ++i) {
        runner.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(textures().preloadingCount(), 0u);
    EXPECT_EQ(window->Renderer().LiveTextureCount() - live, int(queued));
    const Sprite gift = textures().Load("pens/candy_gift.png");
    const Sprite icon = textures().Load("pens/candy_icon.png");
    EXPECT_TRUE(Alive(gift.texture));
    EXPECT_TRUE(Alive(icon.texture));
    EXPECT_EQ(gift.pixelSize, (Vec2{520, 520}));
    EXPECT_EQ(icon.pixelSize, (Vec2{220, 220}));
    EXPECT_EQ(textures().decodedOnLoad(), 0);
    EXPECT_EQ(window->Renderer().LiveTextureCount() - live, int(queued));  // no second copy
    textures().SetPrefetch(nullptr);
}

// Small interface pictures come from atlas pages baked beside them: one texture for a
// screen's pictures, each drawn exactly as its own file would be.
TEST_F(TextureLibraryTest, AtlasPicturesShareAPageAndDrawAsTheirOwnFiles) {
    ASSERT_GT(textures().atlasSpriteCount(), 40u);
    const Sprite coin = textures().Load("ui/coin.png"), star = textures().Load("ui/star.png");
    EXPECT_EQ(coin.texture, star.texture);
    EXPECT_EQ(coin.pixelSize, (Vec2{96, 96}));
    EXPECT_LT(coin.uv.width, 0.1f);
    EXPECT_EQ(textures().Acquire("ui/coin.png").texture, coin.texture);  // kept: nothing counted
    textures().Release("ui/coin.png");
    EXPECT_TRUE(Alive(coin.texture));
    EXPECT_TRUE(runner.log().Lines().empty());

    // Drawn 1:1 and at half size, the page's part against the file's own texture.
    const Bitmap file = LoadBitmapOrPlaceholder(test::ASSETS + "/ui/coin.png");
    const TextureId own = CreateTexture(Device(), file);
    for (float size : {96.f, 48.f}) {
        const std::vector<uint8_t> shown[2] = {
            DrawnAtCorner(coin.texture, coin.uv, {size, size}, {0, 0, 100, 100}),
            DrawnAtCorner(own, {0, 0, 1, 1}, {size, size}, {0, 0, 100, 100})};
        int worst = 0;
        for (size_t i = 0; i < shown[0].size(); ++i)
            worst = std::max(worst, std::abs(shown[0][i] - shown[1][i]));
        EXPECT_LE(worst, size == 96.f ? 0 : 1) << "at " << size;
    }
}

// A day's pictures share its page, which lives while any of them is held and goes with the
// last release (whatever the order); each picture still draws as its own file does.
TEST_F(TextureLibraryTest, ADaysPicturesShareAPageHeldWhileAnyOfThemIs) {
    const char* before = "stages/001/before.png";
    const char* eyes = "stages/001/layers/before_eyes.png";
    const Sprite picture = textures().Acquire(before);
    const Sprite layer = textures().Acquire(eyes);
    EXPECT_EQ(textures().Acquire(eyes).uv, layer.uv);
    ASSERT_TRUE(Alive(picture.texture));
    EXPECT_EQ(layer.texture, picture.texture);
    EXPECT_EQ(picture.pixelSize, (Vec2{1000, 1000}));
    EXPECT_EQ(layer.pixelSize, (Vec2{224, 68}));
    EXPECT_EQ(textures().heldCount(), 1u) << "one texture";
    EXPECT_EQ(textures().HeldCount("/before.png"), 1u);
    EXPECT_EQ(textures().HeldCount("_eyes.png"), 1u);

    // Drawn 1:1 from the page and from the file's own texture.
    const Bitmap file = LoadBitmapOrPlaceholder(test::ASSETS + "/" + eyes);
    const TextureId own = CreateTexture(Device(), file);
    EXPECT_EQ(DrawnAtCorner(layer.texture, layer.uv, {224, 68}, {0, 0, 240, 80}),
              DrawnAtCorner(own, {0, 0, 1, 1}, {224, 68}, {0, 0, 240, 80}));

    textures().Release(before);
    textures().Release(eyes);
    EXPECT_TRUE(Alive(picture.texture)) << "a layer still holds the page";
    textures().Release(eyes);
    EXPECT_FALSE(Alive(picture.texture));
    EXPECT_EQ(textures().heldCount(), 0u);
    EXPECT_EQ(textures().HeldCount("/before.png"), 0u);
    textures().Release(eyes);
    EXPECT_TRUE(
        runner.log().Contains("TextureLibrary: released " + std::string(eyes) + ", which nobody holds"));

    // Drawn through coordinates of its own, a picture comes as its own texture, kept.
    const Sprite whole = textures().LoadOwn(before);
    EXPECT_EQ(whole.uv, (Rect{0, 0, 1, 1}));
    EXPECT_EQ(Device().TextureSize(whole.texture), (IntSize{1000, 1000}));
    EXPECT_EQ(textures().LoadOwn(before).texture, whole.texture);
    EXPECT_NE(textures().Acquire(before).texture, whole.texture);
    textures().Release(before);
}

// Preloading any of a day's pictures decodes its page once; a day no longer coming drops it.
TEST_F(TextureLibraryTest, PreloadingADaysPicturesPreloadsItsPage) {
    ImagePrefetch prefetch;
    textures().SetPrefetch(&prefetch);
    const int live = window->Renderer().LiveTextureCount();
    for (const char* file :
         {"stages/001/before.png", "stages/001/after.png", "stages/001/layers/before_eyes.png"})
        textures().Preload(file);
    EXPECT_EQ(textures().preloadingCount(), 1u);
    for (int i = 0; i < 5000 && textures().preloadingCount() > 0; ++i) {
        runner.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(window->Renderer().LiveTextureCount() - live, 1);
    const Sprite after = textures().Acquire("stages/001/after.png");
    EXPECT_EQ(textures().decodedOnLoad(), 0);
    EXPECT_EQ(window->Renderer().LiveTextureCount() - live, 1);
    textures().Release("stages/001/after.png");
    EXPECT_FALSE(Alive(after.texture));

    textures().Preload("stages/002/before.png");
    for (int i = 0; i < 5000 && textures().preloadingCount() > 0; ++i) {
        runner.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(window->Renderer().LiveTextureCount() - live, 1);
    textures().DropPreloaded("stages/002/layers/before_kite.png");  // any picture of the day
    EXPECT_EQ(window->Renderer().LiveTextureCount() - live, 0);
    textures().SetPrefetch(nullptr);
}

// A manifest that does not match its pages is not used: each picture loads from its own file.
TEST_F(TextureLibraryTest, AnAtlasWhosePageIsMissingIsNotUsed) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(::testing::TempDir()) / "atlas_without_page";
    fs::create_directories(root / "ui");
    fs::create_directories(root / "atlas");
    fs::copy_file(fs::path(test::ASSETS) / "ui/coin.png", root / "ui/coin.png",
                  fs::copy_options::overwrite_existing);
    fs::copy_file(fs::path(test::ASSETS) / "atlas/atlas.json", root / "atlas/atlas.json",
                  fs::copy_options::overwrite_existing);
    library = std::make_unique<TextureLibrary>(runner.world(), &Device(), root.string());
    EXPECT_EQ(textures().atlasSpriteCount(), 0u);
    EXPECT_TRUE(runner.log().Contains("TextureLibrary: " + (root / "atlas/atlas.json").string() +
                                      ": ui_0.png is missing or not the size listed; pictures load from "
                                      "their own files"));
    const Sprite coin = textures().Load("ui/coin.png");
    EXPECT_EQ(coin.uv, (Rect{0, 0, 1, 1}));
    EXPECT_EQ(Device().TextureSize(coin.texture), (IntSize{96, 96}));
}

// A day's picture: a template holds its texture, each copy holds it too, and the texture goes
// with the last of them, whichever order they go in; a template built again uploads anew.
TEST_F(TextureLibraryTest, ATemplatesTextureLivesWhileTheTemplateOrACopyHoldsIt) {
    World& world = runner.world();
    world.resources().Register("Stages/001_Before", [](GameObject& root) {
        root.AddComponent<Image>().SetSprite(
            root.AddComponent<TextureHold>().Acquire("stages/001/thumb.png"));
    });
    GameObject* tpl = world.resources().Load("Stages/001_Before");
    ASSERT_NE(tpl, nullptr);
    const TextureId texture = tpl->GetComponent<Image>()->sprite().texture;
    ASSERT_TRUE(Alive(texture));
    GameObject& first = world.Instantiate(*tpl);
    GameObject& second = world.Instantiate(*tpl);
    EXPECT_EQ(first.GetComponent<Image>()->sprite().texture, texture);
    EXPECT_EQ(textures().heldCount(), 1u);

    world.resources().Unload("Stages/001_Before");
    EXPECT_FALSE(world.resources().IsLoaded("Stages/001_Before"));
    world.Destroy(first);
    runner.Frame();
    EXPECT_TRUE(Alive(texture)) << "the second copy still shows it";
    world.Destroy(second);
    runner.Frame();
    EXPECT_FALSE(Alive(texture));
    EXPECT_EQ(textures().heldCount(), 0u);
    EXPECT_FALSE(runner.log().Contains("which nobody holds"));

    GameObject* again = world.resources().Load("Stages/001_Before");
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(Alive(again->GetComponent<Image>()->sprite().texture));
}

// A screen-sized picture is read from its half-size bake where the window shows the canvas at
// about half size, keeping its full pixel size for layouts.
TEST_F(TextureLibraryTest, ScreenSizedPicturesComeAtTheSizeTheWindowDrawsThem) {
    struct Case {
        int width, height;
        IntSize texture;
    };
    for (const Case& c :
         {Case{540, 960, {540, 960}}, Case{1080, 1920, {1080, 1920}}, Case{360, 640, {1080, 1920}},
          Case{540, 1200, {1080, 1920}}, Case{500, 900, {540, 960}}}) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        runner.world().SetWindowSize(c.width, c.height);
        library = std::make_unique<TextureLibrary>(runner.world(), &Device(), test::ASSETS);
        const Sprite background = textures().Load("ui/background.png");
        EXPECT_EQ(Device().TextureSize(background.texture), c.texture);
        EXPECT_EQ(background.pixelSize, (Vec2{1080, 1920}));
        EXPECT_EQ(
            TextureLibrary::FileFor(test::ASSETS, "ui/background.png", {float(c.width), float(c.height)}),
            textures().FileOf("ui/background.png"));
    }
    EXPECT_EQ(textures().FileOf("stages/001/before.png"),
              test::ASSETS + "/stages/001/before.png");  // none baked
}

}  // namespace
}  // namespace vindrel::testing
