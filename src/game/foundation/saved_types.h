// Saved values whose key the game knows (KnownPrefType) but which are stored with another type,
// as a hand edit leaves them ('ClearedLevel' saved as the text "7"). Read as the type the game
// reads, such a value would look unset, and the game's next write would replace it for good.
#pragma once
#include "platform/pref_store.h"

namespace vindrel {

// For each such value: when its text is a clean number of the known type it is stored again as
// that type; otherwise it is copied aside under "<KEY>.unreadable" (the key itself then reads as
// unset and the game's next write replaces it). Each repair is logged; nothing is saved here:
// the copy and the game's first write of the key reach the disk in one commit.
void RepairSavedTypes(PrefStore& store);

}  // namespace vindrel
