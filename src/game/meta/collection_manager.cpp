/*
 * Links the skins and the collection pages in both directions. Init fills the slots from the
 * current skin state before any stream is connected, so later events find slots with ids. Changes
 * in the skins then update the slots, while choices made in the slots go to Select and Unlock.
 */
#include "game/meta/collection_manager.h"

#include "engine/log.h"

namespace vindrel {

void CollectionManager::Start() {
    SkinImageSetter* skins = _skinImageSetter.get();
    CollectionGenre* genre = _collectionGenre.get();
    if (!skins || !genre) {
        LogError("CollectionManager: the scene gives no pen skins or no collection pages");
        return;
    }
    genre->Init(skins->SkinSetList(), skins->UnlockedStates(), skins->SelectedSkinId());
    // The callbacks hold Refs and test them, so an event arriving after its target is gone does
    // nothing.
    Ref<SkinImageSetter> skinsRef(skins);
    Ref<CollectionGenre> genreRef(genre);
    skins->OnSelectedIdChanged()
        .TakeUntilDestroy(*this)
        .Subscribe([genreRef](int id) {
            if (genreRef) genreRef->SelectItem(id);
        })
        .AddTo(*this);
    skins->OnUnlockedStatesChanged()
        .TakeUntilDestroy(*this)
        .Subscribe([genreRef](const SkinUnlockMapPtr& map) {
            if (genreRef) genreRef->SetUnlockState(*map);
        })
        .AddTo(*this);
    genre->OnSelected()
        .TakeUntilDestroy(*this)
        .Subscribe([skinsRef](int id) {
            if (skinsRef) skinsRef->Select(id);
        })
        .AddTo(*this);
    genre->OnActivated()
        .TakeUntilDestroy(*this)
        .Subscribe([skinsRef](int id) {
            if (skinsRef) skinsRef->Unlock(id);
        })
        .AddTo(*this);
}

}  // namespace vindrel
