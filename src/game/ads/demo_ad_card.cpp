#include "game/ads/demo_ad_card.h"

#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world.h"

namespace vindrel {

namespace {

constexpr Color BACKDROP{0, 0, 0, 0.72f};
constexpr Color PANEL{1.f, 0.97f, 0.9f, 1};
constexpr Color INK{0.24f, 0.18f, 0.17f, 1};
constexpr Color BUTTON{0.99f, 0.74f, 0.2f, 1};
constexpr Color QUIET{0.8f, 0.78f, 0.74f, 1};

GameObject& Node(World& w, GameObject& parent, const char* name, Vec2 position, Vec2 size) {
    GameObject& o = w.CreateObject(name, &parent);
    o.transform().SetAnchoredPosition(position);
    o.transform().SetSize(size);
    return o;
}

Text& Label(World& w, GameObject& parent, const char* name, Vec2 position, Vec2 size, float fontSize) {
    Text& text = Node(w, parent, name, position, size).AddComponent<Text>();
    text.SetFontSize(fontSize);
    text.SetAlignment(TextAnchor::MiddleCenter);
    text.SetColor(INK);
    return text;
}

GameObject& MakeButton(World& w, GameObject& parent, const char* name, const char* label, Vec2 position,
                       Color color, std::function<void()> onClick) {
    GameObject& o = Node(w, parent, name, position, {320, 130});
    o.AddComponent<Image>().SetColor(color);
    Button& button = o.AddComponent<Button>();
    o.AddSubscription(button.AddListener(std::move(onClick)));
    Label(w, o, "Text", {0, 0}, {300, 110}, 56).SetText(label);
    return o;
}

}  // namespace

DemoAdCard& DemoAdCard::Create(World& world, std::shared_ptr<DemoAdSource> source) {
    std::optional<World::BuildScope> scope(std::in_place, world);
    GameObject& root = world.CreateObject("DemoAdCard");
    world.DontDestroyOnLoad(root);
    root.AddComponent<Canvas>();
    root.transform().SetSize({REFERENCE_WIDTH, REFERENCE_HEIGHT});
    DemoAdCard& self = root.AddComponent<DemoAdCard>();
    self.source_ = std::move(source);
    DemoAdSource* src = self.source_.get();

    GameObject& card = world.CreateObject("Card", &root);
    card.transform().StretchToParent();
    card.AddComponent<Image>().SetColor(BACKDROP);  // a raycast target: nothing below gets touched
    GameObject& panel = Node(world, card, "Panel", {0, 0}, {840, 1100});
    panel.AddComponent<Image>().SetColor(PANEL);
    self.title_ = Ref<Text>(&Label(world, panel, "Title", {0, 400}, {780, 140}, 84));
    self.info_ = Ref<Text>(&Label(world, panel, "Info", {0, 60}, {780, 400}, 52));
    self.info_->SetWrap(true);
    self.closeButton_ = Ref<GameObject>(
        &MakeButton(world, panel, "BtnClose", "Close", {0, -380}, BUTTON, [src] { src->Close(); }));
    self.watchButton_ = Ref<GameObject>(
        &MakeButton(world, panel, "BtnWatch", "Watch", {-190, -380}, BUTTON, [src] { src->Watch(); }));
    self.skipButton_ = Ref<GameObject>(
        &MakeButton(world, panel, "BtnSkip", "Skip", {190, -380}, QUIET, [src] { src->Skip(); }));
    self.card_ = Ref<GameObject>(&card);
    scope.reset();  // the widgets wake up before the first refresh
    self.Refresh();
    return self;
}

bool DemoAdCard::showing() const {
    return card_ && card_->activeSelf();
}

void DemoAdCard::Update() {
    Refresh();
}

void DemoAdCard::Refresh() {
    if (!source_ || !card_) return;
    const DemoAdState state = source_->Current();
    using Kind = DemoAdState::Kind;
    const bool up = state.kind != Kind::None;
    if (card_->activeSelf() != up) card_->SetActive(up);
    if (!up) return;

    const int seconds = int(std::ceil(std::max(0.0, state.remainingSeconds)));
    std::string title = state.kind == Kind::Interstitial ? "AD" : "REWARDED VIDEO";
    std::string info;
    switch (state.kind) {
        case Kind::Interstitial:
            info = fmt::format("Demo advertisement at \"{}\".\nCloses in {} s.", state.position, seconds);
            break;
        case Kind::RewardedOffer:
            info = fmt::format("Watch a short video for your reward at \"{}\"?", state.position);
            break;
        case Kind::RewardedPlaying:
            info = fmt::format("Playing... reward in {} s.", seconds);
            break;
        case Kind::None:
            break;
    }
    if (info != shownInfo_) {
        title_->SetText(title);
        info_->SetText(info);
        shownInfo_ = info;
    }
    closeButton_->SetActive(state.kind == Kind::Interstitial);
    watchButton_->SetActive(state.kind == Kind::RewardedOffer);
    skipButton_->SetActive(state.kind != Kind::Interstitial);
}

}  // namespace vindrel
