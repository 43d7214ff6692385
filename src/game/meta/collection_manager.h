// CollectionManager: wires the collection screen to the pen skins. The screen follows the worn
// skin and the unlock map live, and hands the player's choices back: a chosen id is worn, a
// slot whose pen became got is unlocked. It starts after the record of pens got is loaded
// (the scene creates it after the ad manager), so the first states are right.
#pragma once
#include "engine/component.h"
#include "game/meta/collection_genre.h"
#include "game/meta/skins.h"

namespace vindrel {

class CollectionManager : public Component {
  public:
    Ref<SkinImageSetter> _skinImageSetter;
    Ref<CollectionGenre> _collectionGenre;

  protected:
    void Start() override;
};

}  // namespace vindrel
