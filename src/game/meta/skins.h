// Pen skins: the catalogue of skins the pen can wear, which of them are unlocked, which one is
// worn, and the worn skin's picture on the pen and on the collection's open button. Skins are
// unlocked in catalogue order, one per gift level; the first entry is the default skin,
// unlocked and worn from the start. Both the unlock map and the worn id are saved at once on
// every change; the map only grows towards all unlocked.
//
// Saved data that cannot be used (an unlock map that does not decode, a worn id that is not in
// the catalogue) is logged and replaced by the default for this run, but left in the store
// until a real change writes over it, so a fixed build can still read it.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/reactive.h"
#include "engine/ui/image.h"
#include "game/foundation/ordered_dict.h"

namespace vindrel {

struct SkinImageSet {
    int Id = -100;
    Sprite Applyed;         // as worn: on the pen and on the collection's open button
    Sprite CollectionIcon;  // in the collection screen
    Sprite GiftPageSprite;  // on the gift panel
};

// Skin id -> unlocked, in catalogue order. A map once set is never changed: every change sets
// a new map object, so that it is pushed.
using SkinUnlockMap = OrderedDict<int, bool>;
using SkinUnlockMapPtr = std::shared_ptr<SkinUnlockMap>;

class SkinImageSetter : public Component {
  public:
    static constexpr int NO_SKIN = -100;  // "no skin" in the selection streams

    std::string _unlockStatePrefsKey;
    std::string _selectedIndexPrefsKey;
    std::vector<SkinImageSet> _skinSets;  // the catalogue, in unlock order; never empty
    Ref<Image> _targetSkin;               // the pen while drawing
    Ref<Image> _collectionSkinBtnImage;   // the collection's open button

    const std::vector<SkinImageSet>& SkinSetList() const { return _skinSets; }
    const std::map<int, SkinImageSet>& SkinSetDic() const { return _skinSetDic; }
    int SelectedSkinId() const { return _selected.Value(); }
    // The entry of the worn id (the default entry if the catalogue lacks it).
    const SkinImageSet* SelectedSkin() const;
    const SkinUnlockMap& UnlockedStates() const { return *_unlockStateDic.Value(); }
    // The first catalogue skin not yet unlocked; none when every skin is.
    std::optional<SkinImageSet> NextSkin() const;
    const ReactiveValue<int>& OnSelectedIdChanged() const { return _selected; }
    Observable<SkinImageSet> OnSelectedSkinChanged() const;
    Observable<SkinUnlockMapPtr> OnUnlockedStatesChanged() const;
    Observable<std::optional<SkinImageSet>> OnNextSkinChanged() const;
    // Every skin of the catalogue is unlocked (entries of skins since removed do not count).
    bool IsUnlockCompleted() const;
    // Marks a skin unlocked (added if absent); pushed and saved.
    void Unlock(int skinId);
    // Wears a skin; -100 and ids outside the catalogue change nothing.
    void Select(int skinId);

  protected:
    void Awake() override;

  private:
    std::optional<SkinImageSet> NextSkinOf(const SkinUnlockMap& map) const;
    void ShowWorn(int id);

    std::map<int, SkinImageSet> _skinSetDic;
    ReactiveValue<int> _selected{NO_SKIN};
    ReactiveValue<SkinUnlockMapPtr> _unlockStateDic{std::make_shared<SkinUnlockMap>()};
    // Set when the saved value was unusable: the write-back made on subscribing is skipped.
    bool skipSelectedWrite_ = false;
    bool skipUnlockMapWrite_ = false;
};

}  // namespace vindrel
