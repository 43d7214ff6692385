/*
 * Assembles the swipeable pen screen from scene nodes and hands its parts on as references. The
 * button is built first and passed to BuildCollection, which repeats its two references in its own
 * result, so WireCollection can work from that one struct. The building functions set the starting
 * looks and visibility; the wiring function attaches the components that act on them. The page
 * count sets the row's width, the scroller's pageCount and the number of dots, so these stay in
 * step.
 */
#include "scenes/game/collection.h"

#include <string>

#include "engine/effects/particle_system.h"
#include "engine/ui/outline.h"
#include "engine/ui/paged_scroll_rect.h"
#include "engine/ui/rect_mask.h"
#include "engine/world.h"
#include "game/meta/collection_genre.h"
#include "game/meta/collection_list.h"
#include "game/meta/collection_manager.h"
#include "game/meta/collection_saved.h"
#include "scenes/scene_kit.h"

namespace vindrel {

namespace {

constexpr int COLLECTION_PAGES = 2;
constexpr int COLLECTION_COLUMNS = 3, COLLECTION_ROWS = 3;
// A step of 295 leaves 45 between slots 250 wide. Three across take 2 * 295 + 250 = 840, which
// fits the page width of 920.
constexpr float COLLECTION_SLOT = 250, COLLECTION_SLOT_STEP = 295;
constexpr Vec2 COLLECTION_PAGE_SIZE{920, 1000};
constexpr Color COLLECTION_DOT_CURRENT = palette::WARM;
constexpr Color COLLECTION_DOT_OTHER = {0.85f, 0.8f, 0.74f, 1};

// Makes one slot with its starting state: outline off, lock showing, video badge hidden. The
// CollectionItem added last receives references to these parts, so they must exist before it is
// filled in.
CollectionItem& BuildCollectionSlot(SceneKit& kit, GameObject& page, int index) {
    const int column = index % COLLECTION_COLUMNS, row = index / COLLECTION_COLUMNS;
    // Both offsets take 1 as the middle index, which holds for three columns and three rows;
    // another grid size would sit off centre. Slot 0 lands at (-295, 305), slot 4 at (0, 10) and
    // slot 5 at (295, 10).
    const Vec2 at{COLLECTION_SLOT_STEP * float(column - 1), COLLECTION_SLOT_STEP * float(1 - row) + 10};
    // Named by its place until the catalogue names it Skin<id>.
    Image& tile = kit.Picture("Slot" + std::to_string(index), &page, "ui/slot_bg.png", at,
                              {COLLECTION_SLOT, COLLECTION_SLOT});
    GameObject& slot = tile.gameObject();
    Outline& outline = slot.AddComponent<Outline>();
    outline.SetEffectColor(Color::FromRgba(0xFF9F1CFF));
    outline.SetEffectDistance({9, 9});
    outline.SetEnabled(false);
    Button& button = kit.PictureButton("Icon", &slot, "pens/classic_icon.png", {0, 4}, {210, 210});
    GameObject& lock =
        kit.Picture("Lock", &slot, "ui/slot_lock.png", {}, {COLLECTION_SLOT, COLLECTION_SLOT}).gameObject();
    GameObject& video = kit.Picture("Video", &slot, "ui/video_badge.png", {78, 88}, {96, 72}).gameObject();
    video.SetActive(false);
    CollectionItem& item = slot.AddComponent<CollectionItem>();
    item.Button = Ref<Button>(&button);
    item.outline = Ref<Outline>(&outline);
    item._lockSurface = Ref<GameObject>(&lock);
    item._videoBg = Ref<GameObject>(&video);
    return item;
}

// A single burst of confetti: the steady rate is zero and looping is off, so the 60 pieces at time
// 0 are the whole effect. Gravity pulls them back down while drag slows them.
ParticleSystem& BuildCollectionConfetti(SceneKit& kit, GameObject& panel) {
    GameObject& o = kit.Node("Confetti", &panel, {}, {10, 10});
    ParticleSystem& p = o.AddComponent<ParticleSystem>();
    p.SetSprite(kit.Art("ui/confetti.png"));
    p.main.duration = 1.5f;
    p.main.looping = false;
    p.main.startLifetime = {1.0f, 1.6f};
    p.main.startSpeed = {450, 900};
    p.main.startSize = {22, 34};
    p.main.startRotation = {0, 360};
    p.main.gravity = {0, -1500};
    p.main.drag = 1.2f;
    p.main.startColorChoices = palette::CONFETTI;
    p.main.randomSeed = 5;
    p.emission.rateOverTime = 0;
    p.emission.bursts = {{0, 60}};
    p.shape.shape = EmitShape::Circle;
    p.shape.radius = 60;
    p.rotationOverLifetime.enabled = true;
    p.rotationOverLifetime.angularVelocity = {-540, 540};
    p.colorOverLifetime.enabled = true;
    p.colorOverLifetime.color = Gradient::FadeOut(0.6f);
    // The pieces fly over the slots and must not take the taps meant for them.
    p.SetRaycastTarget(false);
    return p;
}

}  // namespace

CollectionButtonRefs BuildCollectionButton(SceneKit& kit, GameObject& root) {
    Button& open =
        kit.PictureButton("CollectionOpenBtn", &root, "ui/btn_collection.png", {-440, 680}, {140, 140});
    // Pinned to the top, so the button keeps its distance from that edge when the window is taller
    // than the design.
    kit.PinTop(open.gameObject());
    Image& worn = kit.Picture("WornPen", &open.gameObject(), "pens/classic_worn.png", {8, 22}, {108, 108});
    kit.Label("Label", &open.gameObject(), "画笔", 36, {0, -54}, {140, 48}, palette::WHITE)
        .gameObject()
        .AddComponent<Outline>()
        .SetEffectColor(palette::INK);
    return {open, worn};
}

// Builds in drawing order: sheet and texts, pages, dots, then the confetti above them. The panel
// and its close button are both left hidden.
CollectionRefs BuildCollection(SceneKit& kit, GameObject& root, const CollectionButtonRefs& button) {
    GameObject& panel = kit.Node("CollectionPanel", &root, {}, {REFERENCE_WIDTH, REFERENCE_HEIGHT});
    kit.Picture("Sheet", &panel, "ui/collection_panel.png", {0, -10}, {1000, 1560});
    kit.Label("Title", &panel, "画笔收藏", 68, {0, 690}, {700, 110}, palette::WHITE)
        .gameObject()
        .AddComponent<Outline>()
        .SetEffectColor(palette::INK);
    kit.Label("Hint", &panel, "过关领新画笔，点一下就能换上", 40, {0, 570}, {900, 70},
              Color::FromRgba(0x8A6F62FF));

    // The pages, side by side in a row that the player swipes; the view shows one at a time.
    GameObject& view = kit.Node("Pages", &panel, {0, -20}, COLLECTION_PAGE_SIZE);
    view.AddComponent<Image>().SetColor({1, 1, 1, 0});  // takes drags that start between slots
    view.AddComponent<RectMask>().showMaskGraphic = false;
    GameObject& row =
        kit.Node("PageRow", &view, {}, {COLLECTION_PAGE_SIZE.x * COLLECTION_PAGES, COLLECTION_PAGE_SIZE.y});
    // Anchor and pivot are both the left middle, so position 0 shows the first page and a shift of
    // -920 brings the second into view.
    row.transform().SetAnchors({0, 0.5f}, {0, 0.5f});
    row.transform().SetPivot({0, 0.5f});
    row.transform().SetAnchoredPosition({0, 0});
    PagedScrollRect& scroll = view.AddComponent<PagedScrollRect>();
    scroll.content = Ref<GameObject>(&row);
    scroll.pageCount = COLLECTION_PAGES;

    std::vector<CollectionPage*> pages;
    // Collects the slots of all pages in one list, page after page: with nine to a page, entry 9
    // is the first slot of the second page. These are plain pointers; the components belong to
    // their game objects.
    std::vector<CollectionItem*> items;
    for (int p = 0; p < COLLECTION_PAGES; ++p) {
        // Measured from the row's left edge to the page's centre: 460 for the first page, 1380 for
        // the second.
        GameObject& pageObject =
            kit.Node("Page" + std::to_string(p + 1), &row, {COLLECTION_PAGE_SIZE.x * (float(p) + 0.5f), 0},
                     COLLECTION_PAGE_SIZE);
        pageObject.transform().SetAnchors({0, 0.5f}, {0, 0.5f});
        CollectionPage& page = pageObject.AddComponent<CollectionPage>();
        for (int i = 0; i < COLLECTION_COLUMNS * COLLECTION_ROWS; ++i) {
            CollectionItem& item = BuildCollectionSlot(kit, pageObject, i);
            page._Items.push_back(Ref<CollectionItem>(&item));
            items.push_back(&item);
        }
        // The last page alone gets the text, so _comingSoonTxt stays unset on the other.
        if (p == COLLECTION_PAGES - 1) {
            Text& soon = kit.Label("ComingSoon", &pageObject, "更多画笔，敬请期待", 44, {0, -150}, {800, 80},
                                   Color::FromRgba(0xB59C8CFF));
            page._comingSoonTxt = Ref<GameObject>(&soon.gameObject());
        }
        pages.push_back(&page);
    }

    GameObject& dots = kit.Node("PageDots", &panel, {0, -580}, {60.f * COLLECTION_PAGES, 40});
    std::vector<Ref<Image>> dotImages;
    for (int p = 0; p < COLLECTION_PAGES; ++p) {
        Image& dot = kit.Picture("Dot" + std::to_string(p + 1), &dots, "ui/page_dot.png",
                                 {60.f * (float(p) - float(COLLECTION_PAGES - 1) / 2), 0}, {32, 32});
        // The first dot is lit here because the subscription below recolours the dots on a page
        // change, and none has happened yet.
        dot.SetColor(p == 0 ? COLLECTION_DOT_CURRENT : COLLECTION_DOT_OTHER);
        dotImages.push_back(Ref<Image>(&dot));
    }
    scroll.onPageChanged
        .Subscribe([dotImages](int current) {
            for (size_t p = 0; p < dotImages.size(); ++p)
                if (Image* dot = dotImages[p].get())
                    dot->SetColor(int(p) == current ? COLLECTION_DOT_CURRENT : COLLECTION_DOT_OTHER);
        })
        .AddTo(dots);

    ParticleSystem& confetti = BuildCollectionConfetti(kit, panel);
    // The object Modal returns must carry an Image, as the pointer is used directly; its colour
    // becomes the dimming tint.
    kit.Modal(panel).GetComponent<Image>()->SetColor(palette::DIM);
    panel.SetActive(false);
    // Beside the panel, not in it: the list shows and hides the two together.
    Button& close =
        kit.PictureButton("CollectionCloseBtn", &root, "ui/btn_close.png", {430, 700}, {120, 120});
    close.gameObject().SetActive(false);
    return {button.openBtn, button.openButtonPen, close, panel, confetti, std::move(pages), std::move(items)};
}

// Call this after BuildCollection, since it takes references to the finished parts. The logic goes
// on an object outside the panel, so hiding the panel does not switch it off. The genre is made
// before the manager, which needs a reference to it, and the list receives the buttons, the panel
// and the slots in page order.
void WireCollection(World& world, const CollectionRefs& collection, SkinImageSetter& skins) {
    GameObject& logic = world.CreateObject("Collection");
    logic.AddComponent<CollectionSkinSelected>();
    logic.AddComponent<CollectionSkinUnlockedList>();
    CollectionGenre& genre = logic.AddComponent<CollectionGenre>();
    genre.confetti = Ref<ParticleSystem>(&collection.confetti);
    genre.SkinImageSetter = Ref<SkinImageSetter>(&skins);
    for (CollectionPage* page : collection.pages) genre.Pages.push_back(Ref<CollectionPage>(page));
    CollectionManager& manager = logic.AddComponent<CollectionManager>();
    manager._skinImageSetter = Ref<SkinImageSetter>(&skins);
    manager._collectionGenre = Ref<CollectionGenre>(&genre);
    CollectionList& list = logic.AddComponent<CollectionList>();
    list.openBtn = Ref<Button>(&collection.openBtn);
    list.closeBtn = Ref<Button>(&collection.closeBtn);
    list.collectionPanel = Ref<GameObject>(&collection.panel);
    for (CollectionItem* item : collection.items) list.collectionItems.push_back(Ref<CollectionItem>(item));
}

}  // namespace vindrel
