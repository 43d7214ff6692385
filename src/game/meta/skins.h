// The pen-skin catalogue and the gift panel, as far as the stage flow uses them: whether
// every skin is unlocked, the next skin to offer, selecting and unlocking a skin, and the
// panel that offers it. The full catalogue, its saved unlock map and the collection screen
// come with the pen-skin feature.
#pragma once
#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ui/image.h"

namespace vindrel {

struct SkinImageSet {
    int Id = -100;
    Sprite GiftPageSprite;
};

class SkinImageSetter : public Component {
  public:
    std::vector<SkinImageSet> skins;  // the catalogue, in order
    std::vector<int> unlocked;        // ids unlocked so far
    int selected = -100;

    // Every skin of the catalogue is unlocked (an empty catalogue counts as complete).
    bool IsUnlockCompleted() const;
    // The first skin not yet unlocked (Id -100 when none).
    SkinImageSet NextSkin() const;
    void Select(int id) { selected = id; }
    void Unlock(int id);
};

class SkinGetPanel : public Component {
  public:
    void SetSkinImage(const Sprite& sprite) { skinSprite = sprite; }
    void SetCurrSkinId(int id) { currSkinId = id; }
    void SetRewardSkinWear(std::function<void(int)> callback) { wear = std::move(callback); }
    void SetSkinUnlockData(std::function<void(int)> callback) { unlock = std::move(callback); }

    Sprite skinSprite;
    int currSkinId = -100;
    std::function<void(int)> wear, unlock;
};

}  // namespace vindrel
