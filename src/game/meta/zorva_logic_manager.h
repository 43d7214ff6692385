// ZorvaLogicManager: the record of pens got through a rewarded video (the gift panel's or the
// collection's). Pen 0, the default, always counts as got. Each got pen is saved as the int 1
// under "PenID_<id>" through WBNUtils (flushed at once); only ids 1 to 26 are read back, so
// the catalogue keeps its ids at or below 26.
//
// The record is read when the manager wakes up, not only at the SDK's start: consent can hold
// the SDK back, and the collection screen must find the pens got whenever it first looks.
#pragma once
#include <vector>

#include "game/foundation/singletons.h"

namespace vindrel {

class ZorvaLogicManager final : public ZorvaSceneSingleton<ZorvaLogicManager> {
  public:
    std::vector<int> penGotList{0};

    // Reads the saved pens back, once (later calls keep what was read and added since); the
    // mediation ad manager calls it at its start.
    void Init();
    // Records `penId` as got and saves it.
    void AddGotNewPen(int penId);
    bool getHasGotPenById(int id) const;

  protected:
    void Awake() override { Init(); }

  private:
    bool loaded_ = false;
};

}  // namespace vindrel
