/*
 * Fetches the sound system anew on each call and returns quietly when there is none, so callers
 * need no check of their own.
 */
#include "game/ui/game_sound.h"

#include "engine/audio/sound_system.h"
#include "engine/services.h"
#include "game/foundation/sound_active.h"

namespace vindrel {

const std::vector<std::string>& GameSound::Names() {
    // Built on the first call and then kept, so the returned reference stays valid.
    static const std::vector<std::string> names{TAP, MISS, SUCCESS, COIN, BGM, PAGE, GIFT, PURCHASE};
    return names;
}

void GameSound::Play(std::string_view name) {
    SoundSystem* sound = CurrentServices().sound;
    if (!sound || !SoundActive::Value) return;
    sound->Play(name);
}

void GameSound::ApplySoundSwitch() {
    SoundSystem* sound = CurrentServices().sound;
    if (!sound) return;
    if (SoundActive::Value)
        sound->SetLoop(BGM, true);
    else
        sound->StopAll();
}

}  // namespace vindrel
