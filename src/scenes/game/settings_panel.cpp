/*
 * Builds the settings screen's objects and wires them together: refs to the switches, the link and
 * the badge go into SettingsPanel's fields, and button listeners call back into that component.
 * BuildSettingsButton has to run first, because BuildSettingsPanel takes its button and adds the
 * listener that shows the panel. The listeners hold no logic of their own; they forward taps to
 * SettingsPanel, ToggleMobileUI and UrlLink. The panel is left inactive at the end, and two
 * managers on a separate object receive the same panel ref.
 */
#include "scenes/game/settings_panel.h"

#include "engine/services.h"
#include "engine/settings.h"
#include "engine/ui/outline.h"
#include "engine/world.h"
#include "game/ui/coin_reward_manager.h"
#include "game/ui/settings_manager.h"
#include "game/ui/settings_panel.h"
#include "game/ui/toggle_mobile_ui.h"
#include "game/ui/url_link.h"
#include "scenes/scene_kit.h"

namespace vindrel {

namespace {

constexpr Vec2 SETTINGS_PANEL_SIZE{720, 900};
// Follows from the art sizes in SwitchRow: half the 200-wide track is 100, half the 88-wide knob
// is 44, so a knob centred at 48 ends at 92 and leaves an 8 unit rim. Change it together with
// either size.
constexpr float SWITCH_KNOB_X = 48;  // the knob's distance from the track's centre

// One switch row: icon, label and a sliding switch named `name` (the replays' target).
ToggleMobileUI& SwitchRow(SceneKit& kit, GameObject& panel, const char* name, const char* icon,
                          const char* text, float y) {
    kit.Picture(std::string(name) + "Icon", &panel, icon, {-250, y}, {100, 100});
    kit.Label(std::string(name) + "Label", &panel, text, 56, {-60, y}, {240, 100}, palette::INK,
              TextAnchor::MiddleLeft);
    Button& track = kit.PictureButton(name, &panel, "ui/toggle_track.png", {200, y}, {200, 104});
    Image& knob =
        kit.Picture("Knob", &track.gameObject(), "ui/toggle_knob.png", {SWITCH_KNOB_X, 0}, {88, 88});
    ToggleMobileUI& toggle = track.gameObject().AddComponent<ToggleMobileUI>();
    // Takes the Image that PictureButton put on the track itself, so the toggle works on the same
    // picture the button shows.
    toggle.backgroundImage = Ref<Image>(track.gameObject().GetComponent<Image>());
    toggle.handle = Ref<GameObject>(&knob.gameObject());
    // The listener captures a Ref and tests it before the call, instead of holding a bare
    // reference to the toggle. AddTo ties the subscription to the track.
    track
        .AddListener([t = Ref<ToggleMobileUI>(&toggle)] {
            if (t) t->SwitchToggle();
        })
        .AddTo(track);
    return toggle;
}

}  // namespace

Button& BuildSettingsButton(SceneKit& kit, GameObject& root) {
    Button& open =
        kit.PictureButton("SettingsOpenBtn", &root, "ui/btn_settings.png", {-430, 835}, {130, 130});
    kit.PinTop(open.gameObject());
    return open;
}

SettingsPanel& BuildSettingsPanel(SceneKit& kit, GameObject& root, Button& openButton) {
    GameObject& panel = kit.Node("SettingsPanel", &root, {0, 20}, SETTINGS_PANEL_SIZE);
    kit.Modal(panel).GetComponent<Image>()->SetColor(palette::DIM);
    kit.Picture("Frame", &panel, "ui/panel.png", {}, SETTINGS_PANEL_SIZE);
    Image& ribbon = kit.Picture("Title", &panel, "ui/day_plate.png", {0, 440}, {400, 130});
    kit.Label("Label", &ribbon.gameObject(), "设置", 62, {0, 6}, {300, 110}, palette::WHITE)
        .gameObject()
        .AddComponent<Outline>()
        .SetEffectColor(palette::INK);

    // The fields are filled after AddComponent returns, so nothing SettingsPanel does while it is
    // being added may count on them.
    SettingsPanel& settings = panel.AddComponent<SettingsPanel>();
    settings._soundToggle =
        Ref<ToggleMobileUI>(&SwitchRow(kit, panel, "SoundToggle", "ui/icon_sound.png", "音效", 250));
    settings._vibrationToggle =
        Ref<ToggleMobileUI>(&SwitchRow(kit, panel, "VibrationToggle", "ui/icon_vibration.png", "振动", 90));

    // The follow link, with the badge that promises its reward until it is paid.
    Button& follow = kit.PictureButton("FollowLinkBtn", &panel, "ui/button_plate.png", {0, -110}, {480, 140});
    kit.Picture("Icon", &follow.gameObject(), "ui/icon_follow.png", {-160, 4}, {84, 84});
    kit.Label("Label", &follow.gameObject(), "关注我们", 54, {40, 6}, {300, 110}, palette::WHITE)
        .gameObject()
        .AddComponent<Outline>()
        .SetEffectColor(palette::INK);
    UrlLink& link = follow.gameObject().AddComponent<UrlLink>();
    // Read once, while the panel is built, so FollowURL has to be in the settings before this
    // function runs.
    link._url = CurrentSettings().GetString("FollowURL");
    follow
        .AddListener([l = Ref<UrlLink>(&link)] {
            if (l) l->OnClick();
        })
        .AddTo(follow);
    Image& badge =
        kit.Picture("FollowRewardBadge", &follow.gameObject(), "ui/badge.png", {180, 78}, {200, 76});
    kit.Picture("Coin", &badge.gameObject(), "ui/coin.png", {-62, 4}, {72, 72});
    // The text comes from the reward constant itself, so a new INSTA_RWD changes the badge with no
    // edit here.
    kit.Label("Amount", &badge.gameObject(), "+" + std::to_string(CoinRewardManager::INSTA_RWD), 42, {28, 4},
              {120, 70}, palette::WHITE);
    settings._instagramLink = Ref<UrlLink>(&link);
    settings._firstInstagramLinkTapReward = Ref<GameObject>(&badge.gameObject());

    Button& privacy =
        kit.TextButton("PrivacyBtn", &panel, "隐私政策", 44, {-160, -300}, {260, 90}, palette::LINK);
    Button& agreement =
        kit.TextButton("AgreementBtn", &panel, "用户协议", 44, {160, -300}, {260, 90}, palette::LINK);
    kit.Label("Separator", &panel, "|", 44, {0, -300}, {40, 90}, palette::LINK);
    Button& close = kit.PictureButton("SettingsCloseBtn", &panel, "ui/btn_close.png", {320, 400}, {110, 110});

    // One Ref serves the four listeners below and both managers, so they all point at the same
    // panel component.
    Ref<SettingsPanel> self(&settings);
    openButton
        .AddListener([self] {
            if (self) self->Show();
        })
        .AddTo(openButton);
    close
        .AddListener([self] {
            if (self) self->Hide();
        })
        .AddTo(close);
    privacy
        .AddListener([self] {
            if (self) self->OpenPrivacyURL();
        })
        .AddTo(privacy);
    agreement
        .AddListener([self] {
            if (self) self->OpenAgreementURL();
        })
        .AddTo(agreement);
    panel.SetActive(false);

    // The managers live beside the panel, so they start with the scene while it is hidden.
    GameObject& managers = kit.world().CreateObject("SettingsManager");
    managers.AddComponent<SettingsManager>()._settingsPanel = self;
    managers.AddComponent<CoinRewardManager>()._settingsPanel = self;
    return settings;
}

}  // namespace vindrel
