/*
 * Lays out the consent dialog and connects its three buttons to one GDPRManager on the panel
 * itself. The layout comes first, then the manager receives its two page addresses from the
 * settings, and last the buttons get listeners that call it. What accepting or opening a page does
 * is left to the manager, which is returned for further setup.
 */
#include "scenes/game/consent_panel.h"

#include "engine/services.h"
#include "engine/settings.h"
#include "game/ui/gdpr_manager.h"
#include "scenes/scene_kit.h"

namespace vindrel {

namespace {

constexpr Color LINK = {0xD0 / 255.f, 0x5A / 255.f, 0x2E / 255.f, 1};  // the links' warm orange

// A text link: the label itself takes the tap.
Button& LinkButton(SceneKit& kit, GameObject& parent, const char* name, const char* label, Vec2 position) {
    // The node is larger than the text's underline, giving the finger an area of 330 by 96 to hit.
    GameObject& node = kit.Node(name, &parent, position, {330, 96});
    Image& hit = node.AddComponent<Image>();
    hit.SetColor({1, 1, 1, 0});  // invisible, but it takes the tap
    Button& button = node.AddComponent<Button>();
    button.targetGraphic = Ref<Graphic>(&hit);
    kit.Label("Label", &node, label, 46, {0, 4}, {330, 80}, LINK);
    kit.Node("Underline", &node, {0, -30}, {250, 5}).AddComponent<Image>().SetColor(LINK);
    return button;
}

}  // namespace

GDPRManager& BuildConsentPanel(SceneKit& kit, GameObject& root) {
    Image& panel = kit.Picture("ConsentPanel", &root, "ui/panel.png", {0, 20}, {860, 1075});
    GameObject& p = panel.gameObject();
    kit.Modal(p);
    kit.Picture("Emblem", &p, "ui/consent_shield.png", {0, 385}, {170, 187});
    kit.Label("Title", &p, "用户协议与隐私政策", 62, {0, 225}, {780, 100});
    Text& body = kit.Label("Body", &p,
                           "欢迎来到 Vindrel！我们非常重视你的个人信息和隐私保护。开始游戏前，"
                           "请阅读并同意下面的《用户协议》和《隐私政策》。",
                           42, {0, 45}, {700, 250});
    body.SetWrap(true);
    body.SetLineSpacing(1.25f);
    // At 175 either side of the centre and 330 wide, the two tap areas span -340 to -10 and 10 to
    // 340, so they do not overlap.
    Button& terms = LinkButton(kit, p, "GdprTermsBtn", "《用户协议》", {-175, -135});
    Button& privacy = LinkButton(kit, p, "GdprPrivacyBtn", "《隐私政策》", {175, -135});
    Button& ok = kit.PictureButton("GdprOkBtn", &p, "ui/button_plate.png", {0, -310}, {460, 140});
    kit.Label("Label", &ok.gameObject(), "同意并开始", 58, {0, 6}, {420, 110}, palette::WHITE);
    kit.Label("Note", &p, "点击“同意并开始”即表示你已阅读并同意以上两份协议", 30, {0, -440}, {760, 60},
              palette::INK);

    GDPRManager& consent = p.AddComponent<GDPRManager>();
    // The same pages the SDK side opens for the privacy and agreement buttons.
    if (const Settings* sdk = CurrentServices().sdkSettings) {
        consent.TermsOfUseURL = sdk->GetString("agreementUrl");
        consent.PrivacyPolicyURL = sdk->GetString("privacyUrl");
    }
    // The listeners hold a Ref in place of a plain reference and test it before each call, so a
    // tap does nothing once the manager is gone.
    Ref<GDPRManager> self(&consent);
    ok.AddListener([self] {
          if (self) self->OKOnClick();
      }).AddTo(ok);
    terms
        .AddListener([self] {
            if (self) self->TermsOfUseOnClick();
        })
        .AddTo(terms);
    privacy
        .AddListener([self] {
            if (self) self->PrivacyPolicyOnClick();
        })
        .AddTo(privacy);
    return consent;
}

}  // namespace vindrel
