/*
 * Turns a leaf of a two-page book by moving its lower outer corner after a point and folding the
 * paper along the line this gives. The geometry is kept in the panel's own coordinates, measured
 * by SetUp, and goes back to world positions through OutOfBook. DragRightPageToPoint captures the
 * screen onto the leaf and starts the turn, Update follows the pointer while the drag lasts, and
 * ReleasePage tweens the corner on to Flip or back to a cancel. Two masks that meet at the fold
 * cut the pages, so the order of re-parenting and moving matters in each update.
 */
#include "game/book/book_infinity.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/texture_library.h"
#include "engine/ui/ui_renderer.h"
#include "engine/world.h"

namespace vindrel {

namespace {

constexpr float RAD_TO_DEG = 57.29578f;
constexpr float TWEEN_STEP = 0.025f;  // seconds of scaled time between two tween moves

float PlanarDistance(Vec3 a, Vec3 b) {
    return Vec2::Distance(a.xy(), b.xy());
}

Ref<GameObject> ObjectOf(const Ref<Image>& image) {
    return image ? Ref<GameObject>(&image->gameObject()) : Ref<GameObject>();
}

void Show(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

float BookInfinity::Height() const {
    return BookPanel ? BookPanel->transform().rect().height : 0.f;
}

// Left.Page is active from the start of a turn until Flip or a cancel hides it, so this stays true
// during the tween after release, when pageDragging is already false.
bool BookInfinity::turning() const {
    return Left.Page && Left.Page->activeSelf();
}

void BookInfinity::Start() {
    SetUp();
}

void BookInfinity::LateUpdate() {
    // A panel that changed size (a resized or turned window) is measured again between turns.
    if (BookPanel && !pageDragging && !turning() && !(BookPanel->transform().rect().size() == measured_))
        SetUp();
}

void BookInfinity::ShowMasks(bool shown) {
    Show(ObjectOf(ClippingPlane), shown);
    Show(ObjectOf(NextPageClip), shown);
}

void BookInfinity::SetUp() {
    if (!BookPanel) {
        LogError("BookInfinity: the scene gives no BookPanel; no page can turn");
        return;
    }
    float k = canvas ? canvas->scaleFactor() : 1.f;
    if (!(k > 0)) k = 1.f;
    const Vec2 size = BookPanel->transform().rect().size();
    measured_ = size;
    Show(Left.Page, false);
    Show(Right.Page, false);
    ShowMasks(false);
    // One pixel is left out at the spine. With k = 2 and a panel of 800 by 600, pw is 799.5 and ph
    // 1200, so a page measures w = 399.75 by h = 600 units.
    const float pw = (k * size.x - 1) / 2, ph = k * size.y;
    // The offsets are screen pixels (k per world unit) from the panel's world position.
    const Vec3 p = BookPanel->transform().position();
    auto at = [&](float x, float y) { return transformPoint(p + Vec3(x / k, y / k)); };
    sb = at(0, -ph / 2);
    ebr = at(pw, -ph / 2);
    ebl = at(-pw, -ph / 2);
    st = at(0, ph / 2);
    radius1 = PlanarDistance(sb, ebr);
    const float w = pw / k, h = ph / k;
    radius2 = std::sqrt(w * w + h * h);
    if (ClippingPlane) ClippingPlane->transform().SetSize({2.5f * w, 2 * w + h});
    for (const Ref<Image>& image : {Shadow, ShadowLTR, NextPageClip})
        if (image) image->transform().SetSize({w, h + 0.6f * w});
    // The pages are the panel's halves, their bottom-left corners on its bottom edge.
    for (const BookPage* page : {&LeftNext, &Left, &Right, &RightNext}) {
        if (!page->Page) continue;
        RectTransform& t = page->Page->transform();
        t.SetSize({w, h});
        t.SetPivot({0, 0});
        t.SetLocalRotation(0);
        // LeftNext alone lies left of the spine. Left starts on the same half as Right, because in
        // a forward turn it shows the part of the right page that is still flat.
        t.SetAnchoredPosition({page == &LeftNext ? -w : 0, -h / 2});
    }
}

Vec3 BookInfinity::transformPoint(Vec3 global) const {
    if (!BookPanel) return {global.x, global.y, 0};
    Vec3 local = BookPanel->transform().InverseTransformPoint(global);
    return {local.x, local.y, 0};
}

// The way back from transformPoint, with z flattened to the panel's plane.
Vec3 BookInfinity::OutOfBook(Vec3 book) const {
    if (!BookPanel) return book;
    return BookPanel->transform().TransformPoint({book.x, book.y, 0});
}

// Does nothing when either object is missing, so callers can pass optional masks and shadows
// unchecked.
void BookInfinity::PutUnder(const Ref<GameObject>& child, const Ref<GameObject>& parent) {
    if (child && parent) child->SetParent(parent.get(), true);
}

// Applies two limits in turn. With a page of 400 by 600, sb at (0, -300) and st at (0, 300), a
// point at (0, -900) is first pulled to (0, -700), one page width from sb. That is 1000 from st,
// more than the diagonal of 721.1, so the corner ends at (0, -421.1).
Vec3 BookInfinity::Calc_C_Position(Vec3 followLocation) {
    f = followLocation;
    const float a = std::atan2(f.y - sb.y, f.x - sb.x);
    Vec3 corner =
        PlanarDistance(f, sb) < radius1 ? Vec3(f.x, f.y, 0) : sb + Vec3(std::cos(a), std::sin(a)) * radius1;
    // The paper does not stretch: the corner also stays within a page's diagonal of the spine top.
    const float b = std::atan2(corner.y - st.y, corner.x - st.x);
    if (PlanarDistance(corner, st) > radius2) corner = st + Vec3(std::cos(b), std::sin(b)) * radius2;
    return corner;
}

// The fold is the perpendicular bisector between the lifted corner and its place in the book: t0
// is their midpoint, t1 the point where the fold meets the bottom edge. For a corner at (0, -100)
// and a book corner at (400, -300), t0 is (200, -200) and t1 is (150, -300), 250 from both. The
// angle from t0 to t1 is then -116.6 degrees.
std::pair<float, Vec3> BookInfinity::Calc_T0_T1_Angle(Vec3 corner, Vec3 bookCorner) const {
    const Vec3 t0 = (corner + bookCorner) * 0.5f;
    const float g = std::atan2(bookCorner.y - t0.y, bookCorner.x - t0.x);
    float x1 = t0.x - (bookCorner.y - t0.y) * std::tan(g);
    // normalizeT1X: the fold meets the bottom edge on the page's own side of the spine.
    if ((bookCorner.x < sb.x && x1 > sb.x) || (bookCorner.x > sb.x && x1 < sb.x)) x1 = sb.x;
    const Vec3 t1{x1, sb.y, 0};
    return {std::atan2(t1.y - t0.y, t1.x - t0.x) * RAD_TO_DEG, t1};
}

void BookInfinity::UpdateBookRTLToPoint(Vec3 followLocation) {
    mode = FlipModeInfinity::RightToLeft;
    f = followLocation;
    const Ref<GameObject> clip = ObjectOf(ClippingPlane), next = ObjectOf(NextPageClip),
                          shadow = ObjectOf(Shadow);
    // Re-parenting keeps world placement: what moves under the panel before the masks move
    // stays put; what is under a mask when it moves travels with it.
    ShowMasks(true);
    PutUnder(shadow, clip);
    if (shadow) {
        shadow->transform().SetLocalPosition({});
        shadow->transform().SetLocalRotation(0);
    }
    PutUnder(Right.Page, clip);
    PutUnder(Left.Page, BookPanel);
    PutUnder(RightNext.Page, BookPanel);
    c = Calc_C_Position(followLocation);
    const auto [theta, t1] = Calc_T0_T1_Angle(c, ebr);
    // Points the fold line downward in both cases. A corner above the bottom edge gives an angle
    // such as -116.6, kept as it is, and the mask turns to -26.6. A corner below the edge gives
    // one such as 100, which becomes -80, and the mask turns to 10.
    const float turned = theta < -90 ? theta : theta - 180;
    if (clip) {
        // The pivot is on the mask's right edge, so the mask covers the side of the fold towards
        // the spine, and setting its position puts that edge on t1.
        clip->transform().SetPivot({1, 0.35f});
        clip->transform().SetRotation(turned + 90);
        clip->transform().SetPosition(OutOfBook(t1));
    }
    if (Right.Page) {
        Right.Page->transform().SetPosition(OutOfBook(c));
        // The page's pivot is its bottom-left corner, now at c, so this turn lays its bottom edge
        // from c towards the fold.
        Right.Page->transform().SetRotation(std::atan2(t1.y - c.y, t1.x - c.x) * RAD_TO_DEG);
    }
    if (next) {
        next->transform().SetRotation(turned + 90);
        next->transform().SetPosition(OutOfBook(t1));
    }
    // Done after both masks have moved: the two flat pages keep their place in the book and are
    // merely cut at the new fold.
    PutUnder(RightNext.Page, next);
    PutUnder(Left.Page, clip);
    // First among its siblings, it is drawn beneath the folded Right.Page.
    if (Left.Page) Left.Page->SetAsFirstSibling();
    PutUnder(shadow, Right.Page);
    FadeCastShadow(ebl);
}

void BookInfinity::UpdateBookLTRToPoint(Vec3 followLocation) {
    mode = FlipModeInfinity::LeftToRight;
    f = followLocation;
    const Ref<GameObject> clip = ObjectOf(ClippingPlane), next = ObjectOf(NextPageClip),
                          shadow = ObjectOf(ShadowLTR);
    ShowMasks(true);
    PutUnder(shadow, clip);
    if (shadow) {
        shadow->transform().SetLocalPosition({});
        shadow->transform().SetLocalRotation(0);
    }
    PutUnder(Left.Page, clip);
    PutUnder(Right.Page, BookPanel);
    PutUnder(LeftNext.Page, BookPanel);
    c = Calc_C_Position(followLocation);
    const auto [theta, t1] = Calc_T0_T1_Angle(c, ebl);
    // The mirror of the forward case: a corner above the edge gives a negative angle, such as
    // -63.4, which becomes 116.6 and turns the mask to 26.6.
    const float turned = theta < 0 ? theta + 180 : theta;
    if (clip) {
        clip->transform().SetRotation(turned - 90);
        clip->transform().SetPosition(OutOfBook(t1));
    }
    if (Left.Page) {
        Left.Page->transform().SetPosition(OutOfBook(c));
        Left.Page->transform().SetRotation(std::atan2(t1.y - c.y, t1.x - c.x) * RAD_TO_DEG - 180);
    }
    if (next) {
        next->transform().SetRotation(turned - 90);
        next->transform().SetPosition(OutOfBook(t1));
    }
    PutUnder(LeftNext.Page, next);
    PutUnder(Right.Page, clip);
    if (Right.Page) Right.Page->SetAsFirstSibling();
    PutUnder(shadow, Left.Page);
    FadeCastShadow(ebr);
}

void BookInfinity::FadeCastShadow(Vec3 landing) {
    if (!CastShadow) return;
    // Over the last fifth of the corner's way across the book (the last moves of a forward tween).
    const float fade = 0.2f * PlanarDistance(ebl, ebr);
    Color color = CastShadow->color();
    color.a = fade > 0 ? std::clamp(PlanarDistance(c, landing) / fade, 0.f, 1.f) : 1.f;
    CastShadow->SetColor(color);
}

void BookInfinity::Update() {
    if (pageDragging && interactable) UpdateBook();
}

void BookInfinity::UpdateBook() {
    const Vec3 pointer = transformPoint(world().ScreenToWorld(world().pointerPosition()));
    // Closes a share of the gap per frame, about a sixth at 60 frames a second. The clamp makes a
    // frame of 0.1 s or longer land on the pointer instead of passing it.
    f = Lerp(f, pointer, std::clamp(time().deltaTime * 10, 0.f, 1.f));
    if (mode == FlipModeInfinity::RightToLeft)
        UpdateBookRTLToPoint(f);
    else
        UpdateBookLTRToPoint(f);
}

Routine BookInfinity::DragRightPageToPoint(Vec3 point) {
    // The book may be destroyed during a wait, so this is tested after each one before a member is
    // touched.
    const Ref<BookInfinity> self(this);
    world().MarkChanged();  // the frame to capture is drawn in full, changed or not
    co_await EndOfFrame();
    if (!self) co_return;
    pageDragging = true;
    mode = FlipModeInfinity::RightToLeft;
    f = point;
    // Taken before the pages are activated below, so the loose leaf is not in its own picture.
    CaptureScreen();
    co_await EndOfFrame();
    if (!self) co_return;
    // This mask turns about its left edge and ClippingPlane about its right, so with both placed
    // at t1 they cover opposite sides of the fold.
    if (NextPageClip) NextPageClip->transform().SetPivot({0, 0.12f});
    if (ClippingPlane) ClippingPlane->transform().SetPivot({1, 0.35f});
    // Both loose pages start exactly over the page that will be uncovered, so the book looks
    // unturned at first.
    const Vec3 beneath = RightNext.Page ? RightNext.Page->transform().position() : Vec3{};
    if (Left.Page) {
        Left.Page->SetActive(true);
        Left.Page->transform().SetPivot({0, 0});
        Left.Page->transform().SetPosition(beneath);
        Left.Page->transform().SetRotation(0);
        Left.Page->SetAsFirstSibling();
    }
    if (Right.Page) {
        Right.Page->SetActive(true);
        Right.Page->transform().SetPosition(beneath);
        Right.Page->transform().SetRotation(0);
    }
    if (LeftNext.Page) LeftNext.Page->SetAsFirstSibling();
    if (enableShadowEffect) Show(ObjectOf(Shadow), true);
    UpdateBookRTLToPoint(f);
}

void BookInfinity::CaptureScreen() {
    TextureLibrary* library = world().GetSystem<TextureLibrary>();
    RenderDevice* device = library ? library->device() : nullptr;
    UiRenderer* ui = world().GetSystem<UiRenderer>();
    TextureId taken;
    if (device && ui) {
        // Render on demand may have skipped this frame (the screen then holds nothing to copy)
        // or redrawn only a part of it: the capture is always of a frame drawn in full.
        if (!ui->RenderedInFull()) {
            ui->Invalidate();
            ui->Render();
        }
        // The whole window: a page covers it, what the renderer draws around the design's
        // viewport on a tall or wide window included.
        const Vec2 window = world().windowSize();
        const IntRect screen{0, 0, int(window.x), int(window.y)};
        taken = device->CopyToNewTexture(SCREEN_TARGET, screen, TextureFilter::Linear);
        if (taken && Left.Image) Left.Image->SetSprite({taken, {0, 0, 1, 1}, window});
        if (!taken) LogError("BookInfinity: the screen could not be captured; the leaf shows plain paper");
    } else if (!warnedNoScreen_) {
        warnedNoScreen_ = true;
        Log("BookInfinity: nothing is drawn in this run; the leaf shows plain paper");
    }
    // On a successful capture Left.Image already has the new texture, so the old one can be
    // destroyed. capture_ then owns the new one until the next capture or OnDestroy.
    ReleaseCapture();
    capture_.id = taken;
    if (!taken && Left.Image) Left.Image->SetSprite(Right.Image ? Right.Image->sprite() : Sprite{});
}

void BookInfinity::ReleaseCapture() {
    if (!capture_.id) return;
    if (TextureLibrary* library = world().GetSystem<TextureLibrary>())
        if (RenderDevice* device = library->device()) device->DestroyTexture(capture_.id);
    capture_.id = {};
}

void BookInfinity::OnDestroy() {
    // The texture belongs to this component, not to the image that shows it.
    ReleaseCapture();
}

void BookInfinity::ReleasePage() {
    if (!pageDragging) return;
    // Cleared before the tween starts, so Update stops pulling the corner to the pointer. It also
    // makes a second release do nothing, rather than start a second tween.
    pageDragging = false;
    const float dl = PlanarDistance(c, ebl), dr = PlanarDistance(c, ebr);
    // The page goes to the side its corner is nearer to. In a forward turn with edges at -400 and
    // 400, a corner on the bottom edge at x = 100 is 300 from the right and 500 from the left, so
    // it falls back. An exact tie goes forward.
    const bool back = mode == FlipModeInfinity::RightToLeft ? dr < dl : dr > dl;
    if (back)
        TweenBack();
    else
        TweenForward();
}

void BookInfinity::TweenForward() {
    const bool rtl = mode == FlipModeInfinity::RightToLeft;
    StartCoroutine(TweenTo(rtl ? ebl : ebr, 0.15f, &BookInfinity::Flip));
}

void BookInfinity::TweenBack() {
    const bool rtl = mode == FlipModeInfinity::RightToLeft;
    StartCoroutine(
        TweenTo(rtl ? ebr : ebl, 0.15f, rtl ? &BookInfinity::CancelRTL : &BookInfinity::CancelLTR));
}

// The step is fixed from where f stands at the start, and each update stores the moved point in f
// for the next one.
Routine BookInfinity::TweenTo(Vec3 to, float duration, void (BookInfinity::*onFinish)()) {
    // The whole steps of 0.025 s in the duration (6 for 0.15 s, despite binary rounding).
    const int steps = int(duration / TWEEN_STEP + 1e-4f);
    const Vec3 step = steps > 0 ? (to - f) * (1.f / float(steps)) : Vec3{};
    // Makes one move fewer than there are steps, since onFinish puts the book at rest in place of
    // the last. From x = 100 to -400 in 6 steps, five moves of -83.3 reach -316.7, and then the
    // page settles.
    for (int i = 0; i < steps - 1; ++i) {
        if (mode == FlipModeInfinity::RightToLeft)
            UpdateBookRTLToPoint(f + step);
        else
            UpdateBookLTRToPoint(f + step);
        co_await Seconds(TWEEN_STEP);
    }
    if (onFinish) (this->*onFinish)();
}

void BookInfinity::Flip() {
    // Pages leave the masks before these are hidden; LeftNext or RightNext would otherwise vanish
    // with its mask.
    for (const BookPage* page : {&LeftNext, &Left, &Right, &RightNext}) PutUnder(page->Page, BookPanel);
    Show(Left.Page, false);
    Show(Right.Page, false);
    Show(ObjectOf(Shadow), false);
    Show(ObjectOf(ShadowLTR), false);
    ShowMasks(false);
    // Sent last, so listeners find the book at rest with turning() false.
    OnFlip.OnNext({});
}

// Puts back the page that was being uncovered and hides the leaf. The shadow needs no step of its
// own, being a child of the hidden Right.Page. OnFlip is not sent, as no page was turned.
void BookInfinity::CancelRTL() {
    PutUnder(RightNext.Page, BookPanel);
    PutUnder(Right.Page, BookPanel);
    Show(Left.Page, false);
    Show(Right.Page, false);
    ShowMasks(false);
    pageDragging = false;
}

// The same for a backward turn, where LeftNext was being uncovered and the shadow hangs under
// Left.Page.
void BookInfinity::CancelLTR() {
    PutUnder(LeftNext.Page, BookPanel);
    PutUnder(Left.Page, BookPanel);
    Show(Left.Page, false);
    Show(Right.Page, false);
    ShowMasks(false);
    pageDragging = false;
}

}  // namespace vindrel
