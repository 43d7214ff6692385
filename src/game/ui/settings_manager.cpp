/*
 * Connects the two switches to the stored settings. Start first shows the saved values on them,
 * then subscribes, so each later change flows from the switch to its preference. A sound change
 * also goes on to GameSound.
 */
#include "game/ui/settings_manager.h"

#include "engine/log.h"
#include "game/foundation/sound_active.h"
#include "game/foundation/vibration_active.h"
#include "game/ui/game_sound.h"
#include "game/ui/settings_panel.h"
#include "game/ui/toggle_mobile_ui.h"
#include "platform/pref_store.h"

namespace vindrel {

void SettingsManager::Start() {
    SettingsPanel* panel = _settingsPanel.get();
    ToggleMobileUI* sound = panel ? panel->SoundToggle() : nullptr;
    ToggleMobileUI* vibration = panel ? panel->VibrationToggle() : nullptr;
    // Both are required: if one is missing, the other is neither filled nor subscribed.
    if (!sound || !vibration) {
        LogError("SettingsManager: the settings panel or one of its switches is missing");
        return;
    }
    sound->SetValue(SoundActive::Value);
    vibration->SetValue(VibrationActive::Value);
    // Saved and made durable at once: a switch the player turned off stays off after a crash.
    AddSubscription(sound->OnValueChanged.Subscribe([](bool on) {
        SoundActive::Value = on;
        Prefs().Save();
        // Comes after the new value is stored, because ApplySoundSwitch reads SoundActive::Value
        // to decide.
        GameSound::ApplySoundSwitch();
    }));
    AddSubscription(vibration->OnValueChanged.Subscribe([](bool on) {
        VibrationActive::Value = on;
        Prefs().Save();
    }));
}

}  // namespace vindrel
