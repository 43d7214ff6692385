/*
 * Swaps the caption's sprite once, in Start, when the locale test passes.
 */
#include "game/ui/telop_localization.h"

#include "game/stage/feedback.h"

namespace vindrel {

void TelopLocalization::Start() {
    if (GlobalConfig::IsLocaleJP() && _telop) _telop->SetSprite(_jpPicture);
}

}  // namespace vindrel
