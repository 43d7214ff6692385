/*
 * Fills the collection's slots from the skin list and relays what the pages' slots ask for. Init
 * gives the slots the ids that the other methods match on, so it has to run before they are of
 * use. Selected ids pass through _selectSbj, which also moves the outline; activated ids pass
 * through _activateSbj and then start the confetti.
 */
#include "game/meta/collection_genre.h"

#include <algorithm>

#include "engine/log.h"

namespace vindrel {

namespace {
// An id missing from the map counts as locked, just like one mapped to false.
bool UnlockedIn(const SkinUnlockMap& map, int id) {
    const bool* unlocked = map.Find(id);
    return unlocked && *unlocked;
}
}  // namespace

void CollectionGenre::Awake() {
    _selectSbj.Subscribe([this](int id) { SelectItem(id); }).AddTo(*this);
}

// Collected afresh on each call, in page order and then slot order. Empty refs are left out, so an
// index here counts live slots only.
std::vector<CollectionItem*> CollectionGenre::AllItems() const {
    std::vector<CollectionItem*> items;
    for (const Ref<CollectionPage>& page : Pages) {
        if (!page) continue;
        for (const Ref<CollectionItem>& item : page->Items())
            if (item) items.push_back(item.get());
    }
    return items;
}

void CollectionGenre::Init(const std::vector<SkinImageSet>& skinSetList, const SkinUnlockMap& unlockedStates,
                           int selectedId) {
    std::vector<CollectionItem*> items = AllItems();
    for (CollectionItem* item : items) item->gameObject().SetActive(false);
    // With 10 skins and 8 slots, 8 are shown and the warning reports 2.
    const size_t shown = std::min(skinSetList.size(), items.size());
    if (skinSetList.size() > items.size())
        LogWarning("CollectionGenre: " + std::to_string(skinSetList.size() - items.size()) +
                   " pen skins have no slot in the collection");
    for (size_t i = 0; i < shown; ++i) {
        CollectionItem& item = *items[i];
        // Set before SetSkinActive, which looks up the got record by ItemId.
        item.ItemId = skinSetList[i].Id;
        item.gameObject().SetName("Skin" + std::to_string(item.ItemId));  // for replays
        item.SetIcon(skinSetList[i].CollectionIcon);
        item.gameObject().SetActive(true);
        item.SetSelected(item.ItemId == selectedId);
        item.SetSkinActive(UnlockedIn(unlockedStates, item.ItemId));
    }
    // A repeated Init refreshes the slots but stops here; subscribing again would relay each id
    // twice.
    if (initialized_) return;  // the pages' streams are gathered once
    initialized_ = true;
    for (const Ref<CollectionPage>& page : Pages) {
        if (!page) continue;
        page->OnSelected()
            .TakeUntilDestroy(*page)
            .Subscribe([this](int id) { _selectSbj.OnNext(id); })
            .AddTo(*this);
        page->OnActivated()
            .TakeUntilDestroy(*page)
            .Subscribe([this](int id) {
                _activateSbj.OnNext(id);
                PlayConfettiAt(id);
            })
            .AddTo(*this);
    }
}

void CollectionGenre::SelectItem(int selectedId) {
    for (CollectionItem* item : AllItems()) item->SetSelected(item->ItemId == selectedId);
}

void CollectionGenre::SetUnlockState(const SkinUnlockMap& map) {
    for (CollectionItem* item : AllItems()) {
        // Visibility follows the map's keys here: an id mapped to false keeps its slot visible, an
        // absent id hides it.
        item->gameObject().SetActive(map.Contains(item->ItemId));
        item->SetSkinActive(UnlockedIn(map, item->ItemId));
    }
}

void CollectionGenre::PlayConfettiAt(int id) {
    ParticleSystem* effect = confetti.get();
    if (!effect) return;
    for (CollectionItem* item : AllItems()) {
        if (item->ItemId != id) continue;
        effect->transform().SetPosition(item->transform().position());
        break;
    }
    // When no slot has the id, the effect plays wherever it last stood.
    effect->Play();
}

}  // namespace vindrel
