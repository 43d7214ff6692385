/*
 * Loads one picture by path and puts it on the image once the file is available. A path waits in
 * wanted_ until TryLoad moves it to held_, so at most one of the two is set. Show tries at once,
 * Update tries again while the file is pending, and Hide or destruction releases what is held.
 */
#include "game/book/day_thumbnail.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/texture_library.h"
#include "engine/services.h"
#include "engine/world.h"
#include "platform/asset_fetch.h"

namespace vindrel {

// held_ stays empty in the clone, so destroying it releases nothing it did not acquire; its own
// Update starts the load.
DayThumbnail::DayThumbnail(const DayThumbnail& other)
    : Component(other), _image(other._image), wanted_(other.held_.empty() ? other.wanted_ : other.held_) {}

void DayThumbnail::Show(const std::string& path) {
    if (path.empty()) {
        Hide();
        return;
    }
    // A repeated path must not acquire the texture twice. After a failed load both are empty, so
    // the same path is tried again.
    if (path == held_ || path == wanted_) return;
    Hide();
    wanted_ = path;
    TryLoad();
}

void DayThumbnail::Hide() {
    wanted_.clear();
    if (held_.empty()) return;
    ReleaseHeld();
    if (Image* image = _image.get()) {
        image->SetSprite({});
        image->gameObject().SetActive(false);
    }
}

void DayThumbnail::Update() {
    if (!wanted_.empty()) TryLoad();
}

void DayThumbnail::OnDestroy() {
    ReleaseHeld();  // the image goes with the item
}

bool DayThumbnail::TryLoad() {
    TextureLibrary* textures = world().GetSystem<TextureLibrary>();
    if (!textures) {  // a logic-only world: nothing to show
        wanted_.clear();
        return true;
    }
    bool present = false;
    if (AssetFetch* fetch = world().services().assetFetch) {
        const AssetFetch::Availability state = fetch->Need(wanted_);
        // wanted_ is kept here, which makes Update ask again.
        if (state == AssetFetch::Availability::Pending) return false;
        present = state == AssetFetch::Availability::Ready && textures->Exists(wanted_);
    } else {
        present = textures->Exists(wanted_);
    }
    if (!present) {
        LogWarning("DayThumbnail: no picture " + wanted_ + "; the day shows its plain cell");
        wanted_.clear();
        return true;
    }
    held_ = wanted_;
    wanted_.clear();
    const Sprite sprite = textures->Acquire(held_);
    if (Image* image = _image.get()) {
        image->SetSprite(sprite);
        image->gameObject().SetActive(true);
    }
    return true;
}

void DayThumbnail::ReleaseHeld() {
    if (held_.empty()) return;
    if (TextureLibrary* textures = world().GetSystem<TextureLibrary>()) textures->Release(held_);
    held_.clear();
}

}  // namespace vindrel
