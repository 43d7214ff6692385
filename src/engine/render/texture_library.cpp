/*
 * Hands out sprites by asset path and owns the textures behind them. A texture sits in cache_ when
 * kept for the library's lifetime, in held_ while counted holders need it, or in preloaded_ when
 * decoded ahead and not yet asked for; it moves between these maps rather than being copied, so it
 * is destroyed once. Pictures listed in an atlas resolve to a rectangle on a page, and the page
 * goes through the same maps under its own path. Files still being fetched get a blank texture,
 * recorded in pending_, which Render fills in place when they arrive.
 */
#include "engine/render/texture_library.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/render/bitmap.h"
#include "engine/services.h"
#include "platform/asset_fetch.h"
#include "platform/read_file.h"

namespace vindrel {

namespace {
// Width and height from a PNG's header, without decoding it (logic-only runs).
bool PngSize(const std::string& path, int& width, int& height) {
    // A PNG starts with an 8-byte signature, then the IHDR chunk's length and type in 4 bytes
    // each, so the width is at offset 16, the height at 20, and 24 bytes are enough.
    unsigned char header[24];
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    const bool read = std::fread(header, 1, sizeof header, file) == sizeof header;
    std::fclose(file);
    if (!read) return false;
    static const unsigned char SIGNATURE[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    if (!std::equal(SIGNATURE, SIGNATURE + 8, header)) return false;
    auto be32 = [&](int at) {
        // Big-endian: the bytes 0, 0, 2, 0 make 512. A value with its top bit set turns negative
        // and is refused by the final check.
        return int(header[at]) << 24 | int(header[at + 1]) << 16 | int(header[at + 2]) << 8 |
               int(header[at + 3]);
    };
    width = be32(16);
    height = be32(20);
    return width > 0 && height > 0;
}

// `image` stretched (nearest texel) to `size`.
Bitmap Resized(const Bitmap& image, IntSize size) {
    // Expects four bytes a pixel on both sides.
    if (image.width == size.width && image.height == size.height) return image;
    Bitmap out;
    out.width = size.width;
    out.height = size.height;
    out.rgba.resize(static_cast<size_t>(size.width) * size.height * 4);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            // Integer division rounds down and keeps the source index in range: stretching 2
            // columns to 4 reads columns 0, 0, 1, 1.
            const int sx = x * image.width / size.width, sy = y * image.height / size.height;
            std::copy_n(&image.rgba[(static_cast<size_t>(sy) * image.width + sx) * 4], 4,
                        &out.rgba[(static_cast<size_t>(y) * size.width + x) * 4]);
        }
    return out;
}
}  // namespace

TextureLibrary::TextureLibrary(World& world, RenderDevice* device, std::string assetRoot)
    : world_(world), device_(device), root_(std::move(assetRoot)) {
    // The destructor undoes this registration before it destroys any texture.
    world_.AddSystem(this);
    ReadAtlas("atlas", true);
}

void TextureLibrary::ReadAtlas(const std::string& folder, bool kept) const {
    // Marked before anything can fail, so a folder without a manifest, or with a refused one, is
    // not read again on each lookup.
    atlasFoldersRead_.insert(folder);
    const std::string manifestPath = PathOf(folder + "/atlas.json");
    std::string text;
    if (!ReadFile(manifestPath, text)) return;  // a tree without atlases
    // With exceptions turned off, malformed text yields a discarded value, which the is_object
    // test below rejects.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    auto refuse = [&](const std::string& why) {
        LogWarning("TextureLibrary: " + manifestPath + ": " + why + "; pictures load from their own files");
    };
    if (!j.is_object() || j.value("format", "") != "vindrel-sprite-atlas-1" || !j.contains("pages") ||
        !j["pages"].is_array() || !j.contains("sprites") || !j["sprites"].is_object())
        return refuse("not an atlas manifest");
    // Nothing of a manifest is used unless all of it is sound.
    std::vector<IntSize> sizes;
    std::vector<AtlasPage> pages;
    for (const auto& page : j["pages"]) {
        const std::string file = page.is_object() ? page.value("file", "") : "";
        int w = 0, h = 0;
        // A page must be a bare file name, which keeps it inside the atlas folder.
        if (file.empty() || file.find('/') != std::string::npos || file.find("..") != std::string::npos)
            return refuse("bad page name");
        pages.push_back({folder + "/" + file, kept});
        // The page as the manifest describes it, or none of it is used.
        if (!PngSize(PathOf(pages.back().path), w, h) || w != page.value("width", 0) ||
            h != page.value("height", 0))
            return refuse(file + " is missing or not the size listed");
        sizes.push_back({w, h});
    }
    std::map<std::string, AtlasSprite, std::less<>> sprites;
    for (const auto& [name, place] : j["sprites"].items()) {
        if (!place.is_array() || place.size() != 5 ||
            !std::all_of(place.begin(), place.end(),
                         [](const nlohmann::json& v) { return v.is_number_integer(); }))
            return refuse("bad entry for " + name);
        // An entry lists the page index, then x, y, width and height in pixels from the top left.
        const int page = place[0], x = place[1], y = place[2], w = place[3], h = place[4];
        if (page < 0 || size_t(page) >= sizes.size() || x < 0 || y < 0 || w <= 0 || h <= 0 ||
            x + w > sizes[page].width || y + h > sizes[page].height)
            return refuse("bad place for " + name);
        // A sprite at y = 0, 256 high on a page 1024 high, gets a bottom edge of 1 - 256/1024 =
        // 0.75 and a height of 0.25. Its page index is shifted by the pages already known, because
        // this manifest's pages are appended after them once the loop is done.
        const float W = float(sizes[page].width), H = float(sizes[page].height);
        // Rows of the manifest count from the top; the page is stored bottom row first.
        sprites[name] = {
            atlasPages_.size() + size_t(page), {x / W, 1 - (y + h) / H, w / W, h / H}, {float(w), float(h)}};
    }
    // Sprites refer to pages by index, so pages may only be added at the end; reordering them
    // would point earlier sprites at the wrong picture.
    atlasPages_.insert(atlasPages_.end(), pages.begin(), pages.end());
    atlas_.merge(sprites);  // a name listed before keeps its first place
}

// Finds a picture's place in an atlas, or null when it has a file of its own. The pointer stays
// valid while further manifests are merged, since map nodes do not move.
const TextureLibrary::AtlasSprite* TextureLibrary::InAtlas(std::string_view relativePath) const {
    // stages/NNN/<picture>: that day's manifest, read once.
    if (relativePath.starts_with("stages/")) {
        // The prefix is 7 characters long, so "stages/012/a.png" has its next slash at 10 and
        // leads to "stages/012/atlas". A slash right at 7 would mean an empty folder name and is
        // skipped.
        const size_t slash = relativePath.find('/', 7);
        if (slash != std::string_view::npos && slash > 7) {
            const std::string_view folder = relativePath.substr(0, slash);
            const std::string atlasFolder = std::string(folder) + "/atlas";
            if (!atlasFoldersRead_.count(atlasFolder)) ReadAtlas(atlasFolder, false);
        }
    }
    if (atlas_.empty()) return nullptr;
    auto it = atlas_.find(relativePath);
    return it != atlas_.end() ? &it->second : nullptr;
}

TextureLibrary::~TextureLibrary() {
    world_.RemoveSystem(this);
    // Atlas pictures are not listed under their own names in cache_, held_ or preloaded_, only
    // their pages are, and pending_ merely refers to textures owned by the other maps, so it needs
    // no pass here.
    if (device_) {
        for (auto& [path, sprite] : cache_)
            if (sprite.texture) device_->DestroyTexture(sprite.texture);
        for (auto& [path, sprite] : own_)
            if (sprite.texture) device_->DestroyTexture(sprite.texture);
        for (auto& [path, held] : held_)
            if (held.sprite.texture) device_->DestroyTexture(held.sprite.texture);
        for (auto& [path, sprite] : preloaded_)
            if (sprite.texture) device_->DestroyTexture(sprite.texture);
    }
}

namespace {
// Where the half-size bake of a picture is, relative to the asset root.
std::string HalfPath(std::string_view relativePath) {
    return "half/" + std::string(relativePath);
}
// A window that shows the design canvas at about half its size (the headless and desktop
// default, 540 x 960) and no larger anywhere; smaller ones keep the full-size files, drawn as
// they always were.
bool DrawsAtHalf(Vec2 window) {
    // Both limits and the scale must agree: a window at 0.4 of the canvas fails the last test, and
    // one wider than half the canvas fails the first however low it is.
    const float scale = std::min(window.x / REFERENCE_WIDTH, window.y / REFERENCE_HEIGHT);
    return window.x <= REFERENCE_WIDTH / 2 && window.y <= REFERENCE_HEIGHT / 2 && scale >= 0.45f;
}
}  // namespace

std::string TextureLibrary::FileFor(const std::string& assetRoot, std::string_view relativePath,
                                    Vec2 window) {
    if (DrawsAtHalf(window)) {
        // The bake is optional: a picture without one falls back to its full-size file, even in a
        // small window.
        std::string half = assetRoot + "/" + HalfPath(relativePath);
        if (FileReadable(half)) return half;
    }
    return assetRoot + "/" + std::string(relativePath);
}

std::string TextureLibrary::FileOf(std::string_view relativePath) const {
    return FileFor(root_, relativePath, world_.windowSize());
}

std::string TextureLibrary::PathOf(std::string_view relativePath) const {
    return root_ + "/" + std::string(relativePath);
}

bool TextureLibrary::Exists(std::string_view relativePath) const {
    // A picture that was announced counts as existing before its file arrives.
    return InAtlas(relativePath) || expected_.count(relativePath) || FileReadable(PathOf(relativePath));
}

void TextureLibrary::ExpectLater(std::string relativePath, IntSize size) {
    // Sides from 1 to 8192 are accepted. A refused size is not recorded, so Decode treats the
    // picture as an ordinary file.
    if (size.width <= 0 || size.height <= 0 || size.width > 8192 || size.height > 8192) {
        LogError("TextureLibrary: " + relativePath + " announced with a bad size; it loads as it is found");
        return;
    }
    expected_[std::move(relativePath)] = size;
}

// Gives a sprite whose texture stays until the library goes. Sources are tried from cheapest to
// dearest: cached, on an atlas page, held, preloaded, and only then decoded.
Sprite TextureLibrary::Load(std::string_view relativePath) {
    if (auto it = cache_.find(relativePath); it != cache_.end()) return it->second;
    // The page is loaded by its own path, so all pictures on it share one cached texture; this
    // also keeps a page that would otherwise go with its last holder.
    if (const AtlasSprite* a = InAtlas(relativePath)) return OnPage(*a, Load(atlasPages_[a->page].path));
    Sprite sprite;
    if (auto held = held_.find(relativePath); held != held_.end()) {
        sprite = held->second.sprite;  // kept from now on; its holders' releases do nothing
        held_.erase(held);
    } else if (auto ahead = preloaded_.find(relativePath); ahead != preloaded_.end()) {
        sprite = ahead->second;
        preloaded_.erase(ahead);
    } else {
        sprite = Decode(std::string(relativePath));
    }
    cache_.emplace(std::string(relativePath), sprite);
    return sprite;
}

Sprite TextureLibrary::LoadOwn(std::string_view relativePath) {
    // Outside an atlas a picture already has a texture to itself. One on a page is decoded again
    // from its own file and remembered in own_, apart from the shared page.
    if (!InAtlas(relativePath)) return Load(relativePath);
    if (auto it = own_.find(relativePath); it != own_.end()) return it->second;
    return own_.emplace(std::string(relativePath), Decode(std::string(relativePath))).first->second;
}

// Counts a hold that a matching Release must give back. Cached pictures and those on kept pages
// are not counted, and Release skips them in the same way.
Sprite TextureLibrary::Acquire(std::string_view relativePath) {
    if (auto it = cache_.find(relativePath); it != cache_.end()) return it->second;
    if (const AtlasSprite* a = InAtlas(relativePath)) {
        if (atlasPages_[a->page].kept) return Load(relativePath);
        // Holds are counted twice, per picture and on the page: acquiring A twice and B once
        // leaves A at 2, B at 1 and their page at 3, so the page goes with the third release.
        ++pageHolders_[std::string(relativePath)];
        return OnPage(*a, Acquire(atlasPages_[a->page].path));  // one hold of the page per hold
    }
    auto it = held_.find(relativePath);
    if (it == held_.end()) {
        auto ahead = preloaded_.find(relativePath);
        const Sprite sprite = ahead != preloaded_.end() ? ahead->second : Decode(std::string(relativePath));
        if (ahead != preloaded_.end()) preloaded_.erase(ahead);
        it = held_.emplace(std::string(relativePath), Held{sprite}).first;
    }
    // New and existing entries are both counted here, the first holder included.
    ++it->second.holders;
    return it->second.sprite;
}

void TextureLibrary::Release(std::string_view relativePath) {
    if (cache_.count(relativePath)) return;
    if (const AtlasSprite* a = InAtlas(relativePath)) {
        if (atlasPages_[a->page].kept) return;
        // Checked before the page is released, so one release too many of this picture cannot take
        // away a hold that another picture has on the page.
        auto holders = pageHolders_.find(relativePath);
        if (holders == pageHolders_.end()) {
            LogWarning("TextureLibrary: released " + std::string(relativePath) + ", which nobody holds");
            return;
        }
        if (--holders->second == 0) pageHolders_.erase(holders);
        Release(atlasPages_[a->page].path);
        return;
    }
    auto it = held_.find(relativePath);
    if (it == held_.end()) {
        LogWarning("TextureLibrary: released " + std::string(relativePath) + ", which nobody holds");
        return;
    }
    if (--it->second.holders > 0) return;
    if (device_ && it->second.sprite.texture) device_->DestroyTexture(it->second.sprite.texture);
    // The wait for pixels has to end with the texture, or Render would later fill one that has
    // been destroyed.
    pending_.erase(std::string(relativePath));
    held_.erase(it);
}

// Queues a picture, or the whole page it is on, for decoding ahead. It does nothing without a
// device and a prefetcher, or when a texture is already there.
void TextureLibrary::Preload(std::string_view relativePath) {
    if (const AtlasSprite* a = InAtlas(relativePath)) {
        Preload(atlasPages_[a->page].path);
        return;
    }
    if (!device_ || !prefetch_ || cache_.count(relativePath) || held_.count(relativePath) ||
        preloaded_.count(relativePath))
        return;
    const std::string path = FileOf(relativePath);
    // The prefetcher knows files by full path. One already started keeps its place in preloads_,
    // so only a new start is appended below.
    if (prefetch_->Started(path)) {
        if (auto it = dropped_.find(relativePath); it != dropped_.end()) dropped_.erase(it);  // wanted again
        return;
    }
    prefetch_->Start(path);
    preloads_.emplace_back(relativePath);
}

bool TextureLibrary::Preloading(const std::string& path) const {
    // Compares full file paths, the form the prefetcher uses as its key, so each relative path is
    // resolved first.
    return std::any_of(preloads_.begin(), preloads_.end(),
                       [&](const std::string& relativePath) { return FileOf(relativePath) == path; });
}

void TextureLibrary::DropPreloaded(std::string_view relativePath) {
    if (const AtlasSprite* a = InAtlas(relativePath)) {
        if (!atlasPages_[a->page].kept) DropPreloaded(atlasPages_[a->page].path);  // a day's page
        return;
    }
    if (auto it = preloaded_.find(relativePath); it != preloaded_.end()) {
        // The device needs no check here, because UploadPreloads fills preloaded_ only when there
        // is one.
        if (it->second.texture) device_->DestroyTexture(it->second.texture);
        preloaded_.erase(it);
    } else if (std::find(preloads_.begin(), preloads_.end(), relativePath) != preloads_.end()) {
        dropped_.emplace(relativePath);  // its decoding is thrown away when it comes
    }
}

void TextureLibrary::PreloadFolder(std::string_view relativeFolder) {
    if (!device_ || !prefetch_) return;
    std::error_code ec;
    std::vector<std::string> names;
    // With an error code given, a folder that cannot be opened yields an empty range, so nothing
    // is queued. Subfolders are not entered.
    for (const auto& entry : std::filesystem::directory_iterator(PathOf(relativeFolder), ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".png")
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());  // the same order every run
    for (const std::string& name : names) Preload(std::string(relativeFolder) + "/" + name);
}

// Turns finished decodings into textures, in the order they were queued and within a time budget
// for each call. The loop tests the clock after each item, so at least one is tried however small
// the budget.
void TextureLibrary::UploadPreloads() {
    if (preloads_.empty() || !prefetch_ || !device_) return;
    const auto start = std::chrono::steady_clock::now();
    do {
        // A reference into the queue, so the entry must not be popped before its last use.
        const std::string& relativePath = preloads_.front();
        Bitmap bitmap;
        const std::string file = FileOf(relativePath);
        const ImagePrefetch::Poll poll = prefetch_->TakeIfReady(file, bitmap);
        // Later items may be finished already, but they wait behind this one until the next call.
        if (poll == ImagePrefetch::Poll::Waiting) return;
        // Missing: loaded meanwhile, or broken (its Load will say so).
        const bool dropped = dropped_.erase(relativePath) > 0;
        // The bitmap has been taken from the prefetcher in any case, so a dropped picture's pixels
        // are freed at the end of this pass. One loaded or held meanwhile has its texture already
        // and must not get a second.
        if (poll == ImagePrefetch::Poll::Ready && !dropped && !cache_.count(relativePath) &&
            !held_.count(relativePath))
            preloaded_.emplace(relativePath,
                               Sprite{CreateTexture(*device_, bitmap),
                                      {0, 0, 1, 1},
                                      PixelSize(relativePath, file, bitmap.width, bitmap.height)});
        preloads_.pop_front();
    } while (!preloads_.empty() &&
             std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() <
                 PRELOAD_BUDGET_MS);
}

size_t TextureLibrary::HeldCount(std::string_view suffix) const {
    auto matches = [suffix](const auto& entry) { return std::string_view(entry.first).ends_with(suffix); };
    // Counts paths, not holders. A picture on a day's page and the page itself are separate
    // entries, each counted if its own path ends with the suffix.
    return static_cast<size_t>(std::count_if(held_.begin(), held_.end(), matches) +
                               std::count_if(pageHolders_.begin(), pageHolders_.end(), matches));
}

Vec2 TextureLibrary::PixelSize(std::string_view relativePath, const std::string& file, int width,
                               int height) const {
    // A bake of 100 x 50 reports 200 x 100, so layouts come out the same whichever file was read.
    const float scale = file == PathOf(relativePath) ? 1.0f : 2.0f;  // a half-size bake
    return {float(width) * scale, float(height) * scale};
}

// Makes the sprite for a picture that no map has yet, and leaves storing it to the caller. An
// announced file that has not arrived gets a blank texture; otherwise the pixels come from the
// prefetcher or the file, or just the size when there is no device.
Sprite TextureLibrary::Decode(const std::string& relativePath) {
    const std::string path = FileOf(relativePath);
    Sprite sprite;
    auto expected = expected_.find(relativePath);
    AssetFetch* fetch = world_.services().assetFetch;
    if (expected != expected_.end() && fetch && !FileReadable(path)) {
        // Not here yet: a blank texture of its size now, its pixels when the file comes.
        const IntSize size = expected->second;
        sprite.pixelSize = {float(size.width), float(size.height)};
        if (!device_) return sprite;
        sprite.texture = device_->CreateTexture({size.width, size.height}, nullptr);
        // Recorded before Render is called below, which looks only at pending_ to find what to
        // fill.
        if (sprite.texture) pending_[relativePath] = {sprite.texture, size};
        // The fetch is already settled, so the texture is filled now rather than on a later pass.
        if (fetch->Want(relativePath) != AssetFetch::Availability::Pending) Render();
        return sprite;
    }
    if (device_) {
        Bitmap bitmap;
        // Take may wait for a worker that is still decoding this file, which avoids decoding it a
        // second time.
        if (!prefetch_ || !prefetch_->Take(path, bitmap)) {
            bitmap = LoadBitmapOrPlaceholder(path);  // logs a missing or broken file
            ++decodedOnLoad_;
        }
        sprite.texture = CreateTexture(*device_, bitmap);
        sprite.pixelSize = PixelSize(relativePath, path, bitmap.width, bitmap.height);
    } else {
        int w = 0, h = 0;
        if (!PngSize(path, w, h)) {
            LogError("TextureLibrary: cannot read " + path);
            // Matches the default size of the placeholder, so a run without a device lays out a
            // broken picture as one with a device does.
            w = h = 64;
        }
        sprite.pixelSize = PixelSize(relativePath, path, w, h);
    }
    return sprite;
}

void TextureLibrary::Render() {
    UploadPreloads();
    AssetFetch* fetch = world_.services().assetFetch;
    if (pending_.empty() || !fetch || !device_) return;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // A texture seen in a draw list is asked for with Need, the rest with Want. Any answer but
        // Pending ends the wait, and any but Ready counts as a failed fetch.
        const AssetFetch::Availability state =
            it->second.drawn ? fetch->Need(it->first) : fetch->Want(it->first);
        if (state == AssetFetch::Availability::Pending) {
            ++it;
            continue;
        }
        Fill(it->second.texture, it->second.size, it->first, state == AssetFetch::Availability::Ready);
        it = pending_.erase(it);
        // The texture keeps its id when its pixels arrive, so the sprites already handed out stay
        // valid and the world has to be told of the change.
        world_.MarkChanged();
    }
}

// Marks the waiting textures that a draw list uses, which Render then requests with Need. A mark
// stays for as long as the entry waits.
void TextureLibrary::NoteDrawn(const DrawList& list) {
    if (pending_.empty()) return;
    for (auto& [path, p] : pending_)
        if (!p.drawn)
            for (const DrawCommand& c : list.commands)
                if (c.texture == p.texture) {
                    p.drawn = true;
                    break;
                }
}

void TextureLibrary::Fill(TextureId texture, IntSize size, const std::string& relativePath, bool arrived) {
    Bitmap image;
    // Reads the full-size file even in a small window, because the blank texture was made at the
    // announced full size.
    if (arrived) image = LoadBitmapOrPlaceholder(PathOf(relativePath));  // logs a broken file
    if (!arrived) {
        LogError("TextureLibrary: " + relativePath + " could not be fetched; shown as missing art");
        image = missingArt_.empty() ? PlaceholderBitmap() : LoadBitmapOrPlaceholder(PathOf(missingArt_));
    } else if (image.width != size.width || image.height != size.height) {
        LogError("TextureLibrary: " + relativePath + " is " + std::to_string(image.width) + "x" +
                 std::to_string(image.height) + ", announced as " + std::to_string(size.width) + "x" +
                 std::to_string(size.height) + "; stretched");
    }
    // The texture's size is fixed, so whatever was loaded, missing art included, is fitted to it
    // before the upload.
    const Bitmap fitted = Resized(image, size);
    // The last argument is the length of a row in bytes: 100 pixels of RGBA take 400. Render has
    // already checked that there is a device.
    device_->UpdateTexture(texture, {0, 0, size.width, size.height}, fitted.rgba.data(), size.width * 4);
}

}  // namespace vindrel
