#include "scenes/game/book.h"

#include "engine/ui/canvas.h"
#include "engine/ui/fit_screen.h"
#include "engine/ui/rect_mask.h"
#include "game/book/book_infinity.h"
#include "game/book/stage_flip.h"
#include "scenes/scene_kit.h"

namespace vindrel {

namespace {

constexpr float PAGE_W = REFERENCE_WIDTH, PAGE_H = REFERENCE_HEIGHT;

// A page rect whose pivot is its bottom-left corner, at `corner` of the panel (centre origin).
BookPage Page(SceneKit& kit, GameObject& panel, const char* name, Vec2 corner, Sprite sprite, Color color) {
    GameObject& page = kit.Node(name, &panel, {}, {PAGE_W, PAGE_H});
    page.transform().SetPivot({0, 0});
    page.transform().SetAnchoredPosition(corner);
    Image& image = page.AddComponent<Image>();
    image.SetSprite(sprite);
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return {Ref<GameObject>(&page), Ref<Image>(&image)};
}

// A mask whose own picture is never drawn.
Image& Mask(SceneKit& kit, GameObject& panel, const char* name, Vec2 pivot) {
    GameObject& node = kit.Node(name, &panel);
    node.transform().SetPivot(pivot);
    Image& image = node.AddComponent<Image>();
    image.SetRaycastTarget(false);
    node.AddComponent<RectMask>().showMaskGraphic = false;
    return image;
}

Image& Shade(SceneKit& kit, GameObject& parent, const char* name, const char* art, Vec2 pivot) {
    Image& image = kit.Picture(name, &parent, art, {}, {PAGE_W, PAGE_H});
    image.transform().SetPivot(pivot);
    return image;
}

}  // namespace

BookRefs BuildBook(SceneKit& kit, GameObject& root, Canvas& canvas) {
    // The page is the whole window, as the leaf carries a capture of it: on a tall or wide
    // window too, whatever is pinned beyond the design's box turns with the rest.
    GameObject& holder = kit.Node("Book", &root, {}, {PAGE_W, PAGE_H});
    holder.AddComponent<FitScreen>();
    // Two facing pages, the right one over the window; the spine is on the window's left edge.
    GameObject& panel = kit.Node("BookPanel", &holder, {}, {});
    panel.transform().SetAnchors({-1, 0}, {1, 1});
    const Color clear{1, 1, 1, 0};  // the pages beneath are the live screen itself
    const Sprite paper = kit.Art("ui/page_back.png");

    BookInfinity& book = holder.AddComponent<BookInfinity>();
    book.canvas = Ref<Canvas>(&canvas);
    book.BookPanel = Ref<GameObject>(&panel);
    book.interactable = false;  // only the pager turns the page
    book.enableShadowEffect = true;
    book.LeftNext = Page(kit, panel, "LeftNext", {-PAGE_W, -PAGE_H / 2}, {}, clear);
    book.RightNext = Page(kit, panel, "RightNext", {0, -PAGE_H / 2}, {}, clear);
    Image& next = Mask(kit, panel, "NextPageClip", {0, 0.12f});
    // The lifted leaf's shadow on the day beneath, along the fold.
    Image& cast = kit.Picture("FoldShadow", &next.gameObject(), "ui/page_cast_shadow.png", {});
    cast.transform().StretchToParent();
    book.CastShadow = Ref<Image>(&cast);
    book.NextPageClip = Ref<Image>(&next);
    book.ClippingPlane = Ref<Image>(&Mask(kit, panel, "ClippingPlane", {1, 0.35f}));
    book.Left = Page(kit, panel, "Left", {0, -PAGE_H / 2}, {}, palette::WHITE);
    book.Right = Page(kit, panel, "Right", {0, -PAGE_H / 2}, paper, palette::WHITE);
    // The leaf's pages keep the fold's shadow on the leaf's back.
    for (BookPage* page : {&book.Left, &book.Right}) page->Page->AddComponent<RectMask>();
    book.Shadow = Ref<Image>(&Shade(kit, panel, "Shadow", "ui/page_fold_shadow.png", {1, 0.12f}));
    book.ShadowLTR = Ref<Image>(&Shade(kit, panel, "ShadowLTR", "ui/page_fold_shadow.png", {1, 0.12f}));
    book.Shadow->gameObject().SetActive(false);
    book.ShadowLTR->gameObject().SetActive(false);

    StageFlip& pager = holder.AddComponent<StageFlip>();
    pager.ControledBook = Ref<BookInfinity>(&book);
    return {book, pager};
}

}  // namespace vindrel
