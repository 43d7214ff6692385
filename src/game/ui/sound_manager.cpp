/*
 * Asks for the sounds, matches the tune to the switch, then subscribes to clicks.
 */
#include "game/ui/sound_manager.h"

#include "engine/audio/sound_system.h"
#include "engine/services.h"
#include "engine/ui/button.h"
#include "engine/world.h"
#include "game/ui/game_sound.h"

namespace vindrel {

void SoundManager::Start() {
    if (SoundSystem* sound = world().services().sound) sound->Load(GameSound::Names());
    GameSound::ApplySoundSwitch();
    // Play reads the switch itself, so this subscription can stay while sound is off.
    AddSubscription(Button::AnyClick(world()).Subscribe([](Unit) { GameSound::Play(GameSound::TAP); }));
}

}  // namespace vindrel
