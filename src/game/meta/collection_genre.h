// CollectionGenre: all pages of the collection screen together. Init lays the catalogue over
// the slots in page order (slots beyond the catalogue stay hidden, skins beyond the slots are
// not shown); SelectItem moves the outline; SetUnlockState recomputes every slot's state. The
// pages' streams are gathered into one select and one activate stream; an activation plays
// the confetti over the slot that became got.
#pragma once
#include <vector>

#include "engine/component.h"
#include "engine/effects/particle_system.h"
#include "engine/reactive.h"
#include "game/meta/collection_page.h"
#include "game/meta/skins.h"

namespace vindrel {

class CollectionGenre : public Component {
  public:
    Ref<ParticleSystem> confetti;
    Ref<vindrel::SkinImageSetter> SkinImageSetter;
    std::vector<Ref<CollectionPage>> Pages;  // in display order

    const EventStream<int>& OnSelected() const { return _selectSbj; }
    const EventStream<int>& OnActivated() const { return _activateSbj; }
    void Init(const std::vector<SkinImageSet>& skinSetList, const SkinUnlockMap& unlockedStates,
              int selectedId);
    // Outlines the slot of `selectedId` only (-100 clears every outline).
    void SelectItem(int selectedId);
    void SetUnlockState(const SkinUnlockMap& map);

  protected:
    void Awake() override;

  private:
    std::vector<CollectionItem*> AllItems() const;
    void PlayConfettiAt(int id);
    EventStream<int> _selectSbj;
    EventStream<int> _activateSbj;
    bool initialized_ = false;
};

}  // namespace vindrel
