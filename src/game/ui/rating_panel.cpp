#include "game/ui/rating_panel.h"

#include "engine/game_object.h"
#include "engine/services.h"
#include "platform/pref_store.h"

namespace vindrel {

void RatingPanel::Show() {
    if (Prefs().GetInt(ALREADY_RATED, -1) == 1) return;
    Prefs().SetInt(ALREADY_RATED, 1);
    gameObject().SetActive(true);
}

void RatingPanel::Hide() {
    gameObject().SetActive(false);
}

}  // namespace vindrel
