// The settings: the gear button that opens them (in the top bar's corner) and the settings
// panel, modal while it is shown, with the sound and vibration switches, the follow link and
// its reward badge, the privacy and agreement links and a close button; and the managers that
// load and save the switches and pay the follow reward.
#pragma once

namespace vindrel {

class Button;
class GameObject;
class SceneKit;
class SettingsPanel;

Button& BuildSettingsButton(SceneKit& kit, GameObject& root);
// The panel, opened by `openButton`.
SettingsPanel& BuildSettingsPanel(SceneKit& kit, GameObject& root, Button& openButton);

}  // namespace vindrel
