// CollectionPage: one page of skin slots. It passes on what its slots ask for: an id to wear
// on SelectSbj (-100 for a tap that wears nothing), and the id of a slot whose pen has just
// become got on ActivateSbj.
#pragma once
#include <vector>

#include "engine/component.h"
#include "engine/reactive.h"
#include "game/meta/collection_item.h"

namespace vindrel {

class CollectionPage : public Component {
  public:
    std::vector<Ref<CollectionItem>> _Items;
    Ref<GameObject> _comingSoonTxt;
    EventStream<int> SelectSbj;
    EventStream<int> ActivateSbj;

    const std::vector<Ref<CollectionItem>>& Items() const { return _Items; }
    const EventStream<int>& OnSelected() const { return SelectSbj; }
    const EventStream<int>& OnActivated() const { return ActivateSbj; }
    // Wears `id` after its store video (logged, then emitted on SelectSbj).
    void SetOnSelected(int id);
    void Apply() {}

  protected:
    void Awake() override;  // wires the slots before any of them can be tapped
};

}  // namespace vindrel
