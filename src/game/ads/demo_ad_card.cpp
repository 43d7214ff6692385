/*
 * Shows a demonstration advertisement card over the game, driven by polling a shared DemoAdSource.
 * Create builds the object tree once and keeps references to the parts that change; after that
 * Update calls Refresh, which reads the source's state and shows, hides or rewrites those parts.
 * Button presses travel the other way: they call Close, Watch or Skip on the source, and the card
 * changes when a later Refresh reads a new state.
 */
#include "game/ads/demo_ad_card.h"

#include <cmath>
#include <functional>
#include <optional>

#include <fmt/format.h>

#include "engine/game_object.h"
#include "engine/render/texture_library.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/fit_screen.h"
#include "engine/ui/image.h"
#include "engine/ui/outline.h"
#include "engine/ui/text.h"
#include "engine/world.h"

namespace vindrel {

namespace {

// The game's colours (the scenes' palette): ink, paper, the warm yellow and the dim behind panels.
constexpr Color BACKDROP{0x2B / 255.f, 0x1E / 255.f, 0x18 / 255.f, 0.78f};
constexpr Color PAPER{0xFF / 255.f, 0xF7 / 255.f, 0xE6 / 255.f, 1};
constexpr Color INK{0x3D / 255.f, 0x2F / 255.f, 0x2B / 255.f, 1};
constexpr Color WARM{0xE8 / 255.f, 0x7A / 255.f, 0x3A / 255.f, 1};
constexpr Color WHITE{1, 1, 1, 1};
constexpr Color QUIET{0.72f, 0.66f, 0.6f, 1};

// Without a TextureLibrary in the World this gives an empty sprite, so the card can still be
// built.
Sprite Art(World& w, const char* path) {
    TextureLibrary* textures = w.GetSystem<TextureLibrary>();
    return textures ? textures->Load(path) : Sprite{};
}

GameObject& Node(World& w, GameObject& parent, const char* name, Vec2 position, Vec2 size) {
    GameObject& o = w.CreateObject(name, &parent);
    o.transform().SetAnchoredPosition(position);
    o.transform().SetSize(size);
    return o;
}

Image& Picture(World& w, GameObject& parent, const char* name, const char* art, Vec2 position, Vec2 size) {
    Image& image = Node(w, parent, name, position, size).AddComponent<Image>();
    image.SetSprite(Art(w, art));
    // Decoration stays out of pointer hit tests, so it can't catch a press meant for a widget
    // behind it.
    image.SetRaycastTarget(false);
    return image;
}

Text& Label(World& w, GameObject& parent, const char* name, Vec2 position, Vec2 size, float fontSize,
            Color color = INK) {
    Text& text = Node(w, parent, name, position, size).AddComponent<Text>();
    text.SetFontSize(fontSize);
    text.SetAlignment(TextAnchor::MiddleCenter);
    text.SetColor(color);
    return text;
}

// A button on the game's plate art, tinted; its label white with the ink outline.
GameObject& MakeButton(World& w, GameObject& parent, const char* name, const char* label, Vec2 position,
                       Vec2 size, Color tint, std::function<void()> onClick) {
    GameObject& o = Node(w, parent, name, position, size);
    Image& plate = o.AddComponent<Image>();
    plate.SetSprite(Art(w, "ui/button_plate.png"));
    plate.SetColor(tint);
    Button& button = o.AddComponent<Button>();
    o.AddSubscription(button.AddListener(std::move(onClick)));
    // The label is inset from the plate by 30 across and 20 down: a 360x130 button gets a 330x110
    // label.
    Text& text = Label(w, o, "Text", {0, 4}, {size.x - 30, size.y - 20}, 50, WHITE);
    text.SetText(label);
    text.gameObject().AddComponent<Outline>().SetEffectColor(INK);
    return o;
}

// What watching gives, by the advertisement's position in the game.
std::string RewardWords(const std::string& position) {
    // Positions must match exactly; any other string, an empty one included, gets the general
    // sentence at the end.
    if (position == "get_tips") return "看一段视频，就能看到这一关的提示。";
    if (position == "new_pen_reward") return "看一段视频，就能马上用上这支新画笔。";
    if (position == "pen_store") return "看一段视频，这支画笔就归你了。";
    if (position == "room_reward") return "看一段视频，就能把这件家具搬进小屋。";
    return "看一段视频，就能领取奖励。";
}

}  // namespace

DemoAdCard::Words DemoAdCard::WordsFor(const DemoAdState& state) {
    // Rounded up so that the count reaches 0 only when the time is over: 2.1 gives 3, 0.4 gives 1,
    // and a negative rest is clamped to 0.
    const int seconds = int(std::ceil(std::max(0.0, state.remainingSeconds)));
    switch (state.kind) {
        case DemoAdState::Kind::Interstitial:
            return {"广告 · 演示", "这里是插页广告的位置。\n正式版会在这里播放发行商的广告。",
                    fmt::format("{} 秒后自动关闭", seconds)};
        case DemoAdState::Kind::RewardedOffer:
            // The empty countdown blanks the line that an earlier advertisement may have left.
            return {"奖励视频 · 演示", RewardWords(state.position), ""};
        case DemoAdState::Kind::RewardedPlaying:
            return {"奖励视频 · 演示", "演示视频播放中……\n看完就能领取奖励。",
                    fmt::format("还剩 {} 秒", seconds)};
        case DemoAdState::Kind::None:
            break;
    }
    return {};
}

DemoAdCard& DemoAdCard::Create(World& world, std::shared_ptr<DemoAdSource> source) {
    // Held in an optional so that the scope can be ended by hand, before the first Refresh and not
    // at the return.
    std::optional<World::BuildScope> scope(std::in_place, world);
    GameObject& root = world.CreateObject("DemoAdCard");
    world.DontDestroyOnLoad(root);
    root.AddComponent<Canvas>();
    root.transform().SetSize({REFERENCE_WIDTH, REFERENCE_HEIGHT});
    DemoAdCard& self = root.AddComponent<DemoAdCard>();
    self.source_ = std::move(source);
    // The button handlers capture this raw pointer; the shared handle in source_ keeps the source
    // alive for them.
    DemoAdSource* src = self.source_.get();

    // The visible part is a child, so Refresh can switch it off while the root stays active.
    // Hiding the root would stop Update, and the card could not bring itself back.
    GameObject& card = world.CreateObject("Card", &root);
    card.transform().SetSize({REFERENCE_WIDTH, REFERENCE_HEIGHT});
    card.AddComponent<FitScreen>();                 // over the whole window
    card.AddComponent<Image>().SetColor(BACKDROP);  // a raycast target: nothing below gets touched
    GameObject& panel = Node(world, card, "Panel", {0, 0}, {900, 1240});
    Image& paper = panel.AddComponent<Image>();
    paper.SetSprite(Art(world, "ui/panel.png"));
    // Tinted only when the panel art is missing, so the dark text still has a light ground.
    if (!paper.sprite().texture) paper.SetColor(PAPER);
    Image& ribbon = Picture(world, panel, "Ribbon", "ui/day_plate.png", {0, 600}, {560, 150});
    self.title_ = Ref<Text>(&Label(world, ribbon.gameObject(), "Title", {0, 8}, {520, 110}, 56, WHITE));
    self.title_->gameObject().AddComponent<Outline>().SetEffectColor(INK);
    // What the card is: said plainly, so nobody takes it for a real advertisement.
    Label(world, panel, "DemoNote", {0, 470}, {800, 60}, 36, QUIET)
        .SetText("这是发行商广告的演示，不是真实广告");
    Picture(world, panel, "Picture", "ui/video_icon.png", {0, 250}, {300, 234});
    self.info_ = Ref<Text>(&Label(world, panel, "Info", {0, -20}, {780, 220}, 46));
    self.info_->SetWrap(true);
    self.info_->SetLineSpacing(1.2f);
    self.countdown_ = Ref<Text>(&Label(world, panel, "Countdown", {0, -200}, {700, 70}, 44, WARM));
    // Close sits alone in the middle of the row. Watch and Skip stand at -200 and 200, which
    // leaves a gap of 40 between two buttons 360 wide.
    self.closeButton_ = Ref<GameObject>(&MakeButton(world, panel, "BtnClose", "关闭", {0, -400}, {360, 130},
                                                    Color::FromRgba(0xE87A3AFF), [src] { src->Close(); }));
    self.watchButton_ =
        Ref<GameObject>(&MakeButton(world, panel, "BtnWatch", "看视频", {-200, -400}, {360, 130},
                                    Color::FromRgba(0x6BBF59FF), [src] { src->Watch(); }));
    self.skipButton_ = Ref<GameObject>(&MakeButton(world, panel, "BtnSkip", "不用了", {200, -400}, {360, 130},
                                                   Color::FromRgba(0xB8A88FFF), [src] { src->Skip(); }));
    self.card_ = Ref<GameObject>(&card);
    scope.reset();  // the widgets wake up before the first refresh
    // Applied once here so that a card with nothing to show is hidden at once, not at its first
    // Update.
    self.Refresh();
    return self;
}

bool DemoAdCard::showing() const {
    // Reads the card's own active flag, the one Refresh sets.
    return card_ && card_->activeSelf();
}

void DemoAdCard::Update() {
    Refresh();
}

void DemoAdCard::Refresh() {
    if (!source_ || !card_) return;
    // One state is used for the whole pass, so the visibility, words and buttons agree with each
    // other.
    const DemoAdState state = source_->Current();
    using Kind = DemoAdState::Kind;
    const bool up = state.kind != Kind::None;
    if (card_->activeSelf() != up) card_->SetActive(up);
    if (!up) return;
    const Words words = WordsFor(state);
    // The title is rewritten only together with the info text. That works because each info text
    // belongs to a single title; a new kind that reused an info text under another title would
    // keep the old title.
    if (words.info != shownInfo_) {
        title_->SetText(words.title);
        info_->SetText(words.info);
        shownInfo_ = words.info;
    }
    // Compared as text, so the label is rewritten once per whole second: 2.9 and 2.1 both read as
    // 3.
    if (words.countdown != shownCountdown_) {
        countdown_->SetText(words.countdown);
        shownCountdown_ = words.countdown;
    }
    // An interstitial shows Close alone, an offer shows Watch and Skip, and a playing video shows
    // Skip alone.
    closeButton_->SetActive(state.kind == Kind::Interstitial);
    watchButton_->SetActive(state.kind == Kind::RewardedOffer);
    skipButton_->SetActive(state.kind != Kind::Interstitial);
    // One button serves both rewarded states, so its label follows the kind.
    if (GameObject* skip = skipButton_.get())
        if (Text* label = skip->GetComponentInChildren<Text>())
            label->SetText(state.kind == Kind::RewardedPlaying ? "跳过" : "不用了");
}

}  // namespace vindrel
