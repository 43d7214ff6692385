/*
 * Holds the got pens in a list for lookups and mirrors each new one to the saved preferences, from
 * which Init fills the list.
 */
#include "game/meta/zorva_logic_manager.h"

#include <algorithm>

#include "engine/log.h"
#include "game/foundation/pref_keys.h"
#include "game/foundation/wbn_utils.h"

namespace vindrel {

void ZorvaLogicManager::Init() {
    if (loaded_) return;
    loaded_ = true;
    for (int id = PrefKeys::PEN_ID_FIRST; id <= PrefKeys::PEN_ID_LAST; ++id) {
        if (WBNUtils::GetPrefsIntByKey(PrefKeys::PenIdKey(id), 0) == 1) penGotList.push_back(id);
    }
    Log("penGotList count : " + std::to_string(penGotList.size()));
}

// Getting a pen twice adds a second entry, which does not change what getHasGotPenById answers.
void ZorvaLogicManager::AddGotNewPen(int penId) {
    penGotList.push_back(penId);
    WBNUtils::SavePrefsIntByKeyValue(PrefKeys::PenIdKey(penId), 1);
}

bool ZorvaLogicManager::getHasGotPenById(int id) const {
    return std::find(penGotList.begin(), penGotList.end(), id) != penGotList.end();
}

}  // namespace vindrel
