#include "game/meta/skins.h"

#include <algorithm>

namespace vindrel {

bool SkinImageSetter::IsUnlockCompleted() const {
    return std::all_of(skins.begin(), skins.end(), [&](const SkinImageSet& s) {
        return std::find(unlocked.begin(), unlocked.end(), s.Id) != unlocked.end();
    });
}

SkinImageSet SkinImageSetter::NextSkin() const {
    for (const SkinImageSet& s : skins)
        if (std::find(unlocked.begin(), unlocked.end(), s.Id) == unlocked.end()) return s;
    return {};
}

void SkinImageSetter::Unlock(int id) {
    if (std::find(unlocked.begin(), unlocked.end(), id) == unlocked.end()) unlocked.push_back(id);
}

}  // namespace vindrel
