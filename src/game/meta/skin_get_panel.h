// SkinGetPanel: the gift panel that offers the next pen skin at a gift level. "Get" plays a
// rewarded video; once it is rewarded the pen is recorded as got, worn, then unlocked. Cancel
// (or the close cross) only unlocks it. A video that is not rewarded leaves the panel open.
#pragma once
#include <functional>

#include "engine/component.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace vindrel {

class SkinGetPanel : public Component {
  public:
    Ref<Button> _getBtn;
    Ref<Button> _cancelBtn;
    Ref<Image> _skinImage;
    int _skinId = -100;
    std::function<void(int)> rewardSkinWear;  // may be empty
    std::function<void(int)> skinUnlockData;  // may be empty

    void SetSkinImage(const Sprite& sprite);
    void SetCurrSkinId(int id) { _skinId = id; }
    void SetRewardSkinWear(std::function<void(int)> action) { rewardSkinWear = std::move(action); }
    void SetSkinUnlockData(std::function<void(int)> action) { skinUnlockData = std::move(action); }
    void OnGetBtnClick();
    void OnGetBtnRealReward();
    void OnCancelBtnClick();

  protected:
    void OnEnable() override;
    void Awake() override;  // binds the buttons, before the first tap can reach them
};

}  // namespace vindrel
