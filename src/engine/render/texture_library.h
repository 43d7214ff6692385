// TextureLibrary: sprites loaded by asset path ("ui/coin.png"), each file decoded and uploaded
// once. A missing or broken file gives one log error and the placeholder checker. Without a
// render device (logic-only runs) sprites carry their pixel size and no texture.
//
// Load keeps its sprites for the library's life (the UI art). Acquire and Release are for
// pictures shown only for a while (a list's thumbnails): the texture lives while someone
// holds it and is destroyed when the last holder releases it.
//
// Art that arrives after the start (the web fetches what the first screen does not show) is
// announced with its size (ExpectLater): loading it before it is there gives a transparent
// texture of that size at once, asked for through the AssetFetch service and filled in the
// frame it arrives (which then redraws); one that cannot be fetched gets the missing-art
// picture (SetMissingArt) or the checker, with a log error. Art loaded but not drawn yet is
// fetched in the background; once a draw list shows it (NoteDrawn), ahead of that.
//
// Pictures packed into atlas pages at build time (see cmake/Atlases.cmake) load as their part
// of a page, so pictures drawn together share a texture and are drawn in one batch. The UI's
// pages (atlas/atlas.json under the asset root) are loaded once and kept: Acquire and Release
// count nothing for their pictures. A day's page (stages/NNN/atlas/atlas.json, read the first
// time a picture of that folder is asked for) is held while any of its pictures is acquired
// and goes with the last release, like a picture of its own file. A manifest that is missing
// or does not match its pages is not used (each picture then loads from its own file).
//
// The screen-sized pictures are also baked at half size (half/<path>): a window that shows the
// design canvas at about half its size draws them from that file, at the pixels it shows them
// with (the sprite keeps its full pixel size, so layouts do not change).
#pragma once
#include <deque>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/image_prefetch.h"
#include "engine/ui/image.h"
#include "engine/world.h"
#include "platform/render_device.h"

namespace vindrel {

class TextureLibrary final : public EngineSystem {
  public:
    // Registers itself with `world` (find it with world.GetSystem<TextureLibrary>()).
    TextureLibrary(World& world, RenderDevice* device, std::string assetRoot);
    ~TextureLibrary() override;
    TextureLibrary(const TextureLibrary&) = delete;
    TextureLibrary& operator=(const TextureLibrary&) = delete;

    Sprite Load(std::string_view relativePath);
    // Kept like Load, but always a texture of its own (never a part of a page): for pictures
    // drawn through texture coordinates of their own (a UV rectangle, a material's).
    Sprite LoadOwn(std::string_view relativePath);
    // `relativePath` is not on disk yet but will be fetched; it is `size` pixels.
    void ExpectLater(std::string relativePath, IntSize size);
    // The picture shown instead of announced art that could not be fetched (scaled to it).
    void SetMissingArt(std::string relativePath) { missingArt_ = std::move(relativePath); }
    // Textures waiting for their file.
    size_t pendingCount() const { return pending_.size(); }
    // Uploads preloaded pictures and fills the textures whose files arrived (before the UI
    // renderer draws, as a system).
    void Render() override;
    // Textures still waiting that `list` draws are needed now.
    void NoteDrawn(const DrawList& list);
    // Load, counted: each Acquire needs one Release. A path that Load keeps is not counted.
    Sprite Acquire(std::string_view relativePath);
    void Release(std::string_view relativePath);
    // Textures held through Acquire now (a day's page counts once); pictures held whose path
    // ends with `suffix` (each picture of a page too).
    size_t heldCount() const { return held_.size(); }
    size_t HeldCount(std::string_view suffix) const;
    // On disk, or announced with ExpectLater.
    bool Exists(std::string_view relativePath) const;
    std::string PathOf(std::string_view relativePath) const;
    // The file a picture is read from now: its half-size bake where the window draws it at
    // half size or less (see above), else its own.
    std::string FileOf(std::string_view relativePath) const;
    // The same for a window of `window` pixels, before any library exists (decoding ahead).
    static std::string FileFor(const std::string& assetRoot, std::string_view relativePath, Vec2 window);
    const std::string& assetRoot() const { return root_; }
    // Pictures taken from the atlas pages whose manifests were read so far.
    size_t atlasSpriteCount() const { return atlas_.size(); }
    RenderDevice* device() const { return device_; }

    // Pictures decoded ahead on other threads (the app host's), taken by the next Load or
    // Acquire of their path instead of decoding them then. Null: none.
    void SetPrefetch(ImagePrefetch* prefetch) { prefetch_ = prefetch; }
    // For a scene to come: decodes a picture, or every picture in a folder (not below it), on
    // the prefetch's threads, then uploads them a few a frame (within PRELOAD_BUDGET_MS), so
    // the scene finds them loaded: kept by the first Load, held by the first Acquire (a day's
    // pictures go again with the day). Nothing without a render device or a prefetch.
    void Preload(std::string_view relativePath);
    void PreloadFolder(std::string_view relativeFolder);
    // A preload nobody took after all (a day that is no longer coming): its texture goes, or
    // its decoding is thrown away when it comes.
    void DropPreloaded(std::string_view relativePath);
    size_t preloadingCount() const { return preloads_.size(); }
    // Whether a queued preload will take the prefetch's decoding of a file (a full path).
    bool Preloading(const std::string& path) const;
    // Pictures decoded when a Load or Acquire asked for them (not taken from a prefetch): what
    // the frames that asked paid for.
    int decodedOnLoad() const { return decodedOnLoad_; }
    static constexpr double PRELOAD_BUDGET_MS = 3;

  private:
    World& world_;
    RenderDevice* device_;
    std::string root_;
    Sprite Decode(const std::string& relativePath);
    void Fill(TextureId texture, IntSize size, const std::string& relativePath, bool arrived);
    void UploadPreloads();
    // A sprite's pixel size from its file's (twice that of a half-size bake).
    Vec2 PixelSize(std::string_view relativePath, const std::string& file, int width, int height) const;
    // The manifest in `folder` (relative); `kept`: its pages are kept once loaded.
    void ReadAtlas(const std::string& folder, bool kept) const;

    struct AtlasSprite {
        size_t page;
        Rect uv;
        Vec2 pixelSize;
    };
    struct AtlasPage {
        std::string path;  // relative
        bool kept;
    };
    // Reads a day folder's manifest the first time one of its pictures is asked for.
    const AtlasSprite* InAtlas(std::string_view relativePath) const;
    Sprite OnPage(const AtlasSprite& a, const Sprite& page) const {
        return {page.texture, a.uv, a.pixelSize};
    }
    // Filled as manifests are read (lookups are const, the reading is a cache).
    mutable std::map<std::string, AtlasSprite, std::less<>> atlas_;
    mutable std::deque<AtlasPage> atlasPages_;  // a deque: growing it moves no page's path
    mutable std::set<std::string, std::less<>> atlasFoldersRead_;
    std::map<std::string, int, std::less<>> pageHolders_;  // pictures of held pages: their holds
    ImagePrefetch* prefetch_ = nullptr;
    std::deque<std::string> preloads_;  // in the order asked
    int decodedOnLoad_ = 0;

    struct Held {
        Sprite sprite;
        int holders = 0;
    };
    std::map<std::string, Sprite, std::less<>> cache_;
    std::map<std::string, Sprite, std::less<>> own_;  // LoadOwn's
    std::map<std::string, Held, std::less<>> held_;
    // Uploaded ahead (Preload), kept by the first Load or held by the first Acquire of their path.
    std::map<std::string, Sprite, std::less<>> preloaded_;
    std::set<std::string, std::less<>> dropped_;  // queued preloads not to upload
    std::map<std::string, IntSize, std::less<>> expected_;
    struct Pending {
        TextureId texture;
        IntSize size;
        bool drawn = false;
    };
    std::map<std::string, Pending, std::less<>> pending_;
    std::string missingArt_;
};

}  // namespace vindrel
