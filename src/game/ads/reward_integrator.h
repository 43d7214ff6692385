// RewardIntegrator: how screens of the scene ask for a rewarded video (the hint, the room's
// free unlock). It keeps its first instance in Singleton and survives scene loads; a later
// duplicate removes its own object.
#pragma once
#include <functional>
#include <string_view>

#include "engine/component.h"
#include "engine/routine.h"
#include "engine/world_slot.h"

namespace vindrel {

class RewardIntegrator final : public Component {
  public:
    static constexpr WorldSlot<RewardIntegrator> Singleton{};

    // Asks the ad facade for the rewarded video at `_ivPos`; `onReceivedReward` runs only
    // when the reward is granted.
    void ShowReward(std::string_view _ivPos, std::function<void()> onReceivedReward);
    // Asks the mediation ad manager for a video and waits, frame by frame, until a reward
    // is marked received, then runs `onReceivedReward`.
    Routine _DoOnReceiveReward(std::function<void()> onReceivedReward);

  protected:
    void Awake() override;

  private:
    bool _received = false;
    RoutineHandle _subscriber;
};

}  // namespace vindrel
