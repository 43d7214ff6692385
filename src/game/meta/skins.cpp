/*
 * Keeps the worn skin and the unlock map as two reactive values. Awake loads and repairs both, and
 * only then subscribes the handlers that show and save them, so Unlock and Select just set a value
 * and the rest follows. The next skin and the completed state are worked out from the map on
 * demand, by walking the catalogue.
 */
#include "game/meta/skins.h"

#include <utility>

#include "engine/log.h"
#include "engine/services.h"
#include "game/foundation/prefs_utility.h"
#include "platform/pref_store.h"

namespace vindrel {

void SkinImageSetter::Awake() {
    if (_skinSets.empty()) {
        // Nothing to wear or offer: the stage flow sees a completed catalogue.
        LogError("SkinImageSetter: the catalogue is empty; no pen skin is offered");
        return;
    }
    PrefStore& prefs = Prefs();
    const int defaultId = _skinSets.front().Id;

    // A map of defaults, every skin locked but the first, and the catalogue by id.
    auto defaults = std::make_shared<SkinUnlockMap>();
    for (const SkinImageSet& set : _skinSets) {
        // On a repeated id the first entry stays in the lookup.
        if (!_skinSetDic.emplace(set.Id, set).second) {
            LogError("SkinImageSetter: skin id " + std::to_string(set.Id) + " is in the catalogue twice");
            continue;
        }
        defaults->Add(set.Id, false);
    }
    defaults->Set(defaultId, true);

    int selected = prefs.GetInt(_selectedIndexPrefsKey, defaultId);
    if (!_skinSetDic.count(selected)) {
        LogWarning("SkinImageSetter: the worn skin " + std::to_string(selected) +
                   " is not in the catalogue; wearing the default skin " + std::to_string(defaultId));
        selected = defaultId;
        skipSelectedWrite_ = true;
    }
    _selected.SetValue(selected);

    const bool mapSaved = prefs.HasKey(_unlockStatePrefsKey);
    // LoadDict handing back the defaults object itself means nothing was read. That is normal on a
    // first run, where no key exists and the defaults get saved; only with a key present does it
    // mean unreadable data.
    SkinUnlockMapPtr loaded = PrefsUtility::LoadDict(_unlockStatePrefsKey, defaults);
    skipUnlockMapWrite_ = mapSaved && loaded == defaults;  // saved but unreadable
    if (skipUnlockMapWrite_) {
        LogWarning("SkinImageSetter: the saved unlock map under \"" + _unlockStatePrefsKey +
                   "\" cannot be read; only the default skin is unlocked until the next unlock");
    }
    // Skins added to the catalogue since the map was saved start locked.
    for (const auto& [id, unlocked] : *defaults) loaded->Add(id, false);
    _unlockStateDic.SetValue(loaded);

    // Subscribing pushes the current value at once, which shows the worn skin at start-up and
    // would also write it back. The exchange clears the flag on that first push, so later changes
    // are saved.
    _selected
        .Subscribe([this](int id) {
            ShowWorn(id);
            if (std::exchange(skipSelectedWrite_, false)) return;
            Prefs().SetInt(_selectedIndexPrefsKey, id);
        })
        .AddTo(*this);
    OnUnlockedStatesChanged()
        .Subscribe([this](const SkinUnlockMapPtr& map) {
            if (std::exchange(skipUnlockMapWrite_, false)) return;
            PrefsUtility::SaveDict(_unlockStatePrefsKey, *map);
        })
        .AddTo(*this);
}

void SkinImageSetter::ShowWorn(int id) {
    auto entry = _skinSetDic.find(id);
    if (entry == _skinSetDic.end()) return;
    if (_targetSkin) _targetSkin->SetSprite(entry->second.Applyed);
    if (_collectionSkinBtnImage) _collectionSkinBtnImage->SetSprite(entry->second.Applyed);
}

// Null only when the worn id is unknown and the catalogue is empty.
const SkinImageSet* SkinImageSetter::SelectedSkin() const {
    auto entry = _skinSetDic.find(_selected.Value());
    if (entry != _skinSetDic.end()) return &entry->second;
    return _skinSets.empty() ? nullptr : &_skinSets.front();
}

Observable<SkinImageSet> SkinImageSetter::OnSelectedSkinChanged() const {
    return _selected.AsObservable().Select([this](int) { return *SelectedSkin(); });
}

Observable<SkinUnlockMapPtr> SkinImageSetter::OnUnlockedStatesChanged() const {
    return _unlockStateDic.AsObservable().Where([](const SkinUnlockMapPtr& map) { return map != nullptr; });
}

Observable<std::optional<SkinImageSet>> SkinImageSetter::OnNextSkinChanged() const {
    return OnUnlockedStatesChanged().Select([this](const SkinUnlockMapPtr& map) { return NextSkinOf(*map); });
}

// Goes by catalogue order, not id order, and a skin absent from the map counts as locked. With
// catalogue 5, 9, 7 and only 5 unlocked, the next is 9.
std::optional<SkinImageSet> SkinImageSetter::NextSkinOf(const SkinUnlockMap& map) const {
    for (const SkinImageSet& set : _skinSets) {
        const bool* unlocked = map.Find(set.Id);
        if (!unlocked || !*unlocked) return set;
    }
    return std::nullopt;
}

bool SkinImageSetter::IsUnlockCompleted() const {
    // Only the catalogue counts: an entry saved for a skin since removed never blocks the end.
    return !NextSkinOf(UnlockedStates());
}

std::optional<SkinImageSet> SkinImageSetter::NextSkin() const {
    return NextSkinOf(UnlockedStates());
}

void SkinImageSetter::Unlock(int skinId) {
    auto map = std::make_shared<SkinUnlockMap>(UnlockedStates());
    map->Set(skinId, true);
    _unlockStateDic.SetValue(map);
}

// Does not check that the skin is unlocked; that is up to the caller.
void SkinImageSetter::Select(int skinId) {
    if (skinId == NO_SKIN) return;
    if (!_skinSetDic.count(skinId)) {
        LogWarning("SkinImageSetter: there is no skin " + std::to_string(skinId) + " to wear");
        return;
    }
    _selected.SetValue(skinId);
}

}  // namespace vindrel
