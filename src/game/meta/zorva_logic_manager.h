// ZorvaLogicManager: the record of pens got through a rewarded video (the gift panel's or the
// collection's). Pen 0, the default, always counts as got. Each got pen is saved as the int 1
// under "PenID_<id>" through WBNUtils (flushed at once); only ids 1 to 26 are read back, so
// the catalogue keeps its ids at or below 26.
#pragma once
#include <vector>

#include "game/foundation/singletons.h"

namespace vindrel {

class ZorvaLogicManager final : public ZorvaSceneSingleton<ZorvaLogicManager> {
  public:
    std::vector<int> penGotList{0};

    // Reads the saved pens back; the mediation ad manager calls it once, at its start.
    void Init();
    // Records `penId` as got and saves it.
    void AddGotNewPen(int penId);
    bool getHasGotPenById(int id) const;
};

}  // namespace vindrel
