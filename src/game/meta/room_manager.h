// RoomManager, as far as the stage flow uses it: the rooms button appears once the cleared
// level reaches the configured first level. The room screen itself comes with the rooms feature.
#pragma once
#include "engine/component.h"
#include "engine/game_object.h"

namespace vindrel {

class RoomManager : public Component {
  public:
    Ref<GameObject> _openBtn;
    void ShowOpenBtnIfneed();

  protected:
    void Start() override;
};

}  // namespace vindrel
