// CollectionList: opens and closes the collection screen. Opening sends "click_store", then
// one "pen_store" for each slot that shows its video badge.
#pragma once
#include <vector>

#include "engine/component.h"
#include "engine/ui/button.h"
#include "game/meta/collection_item.h"

namespace vindrel {

class CollectionList : public Component {
  public:
    Ref<Button> closeBtn;
    Ref<Button> openBtn;
    Ref<GameObject> collectionPanel;
    std::vector<Ref<CollectionItem>> collectionItems;

    const Ref<Button>& OpenBtn() const { return openBtn; }

  protected:
    void Start() override;

  private:
    void Open();
    void Close();
};

}  // namespace vindrel
