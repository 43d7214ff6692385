// BookInfinity: a paper page turned over the play area, right to left (or left to right). The
// leaf's bottom corner is pulled to a follow point; the page folds along the perpendicular
// bisector of the corner and where it lay, the folded-over back shows the paper with a shadow
// along the fold, and the page beneath shows where the leaf is lifted. It keeps no pages: each
// right-to-left turn captures the finished frame of the whole window (a GPU copy, owned here until the next
// capture replaces it) and shows it on the leaf's front, so the leaf carries the screen as it was while the
// next screen is prepared beneath. A caller starts a turn; a touch never does.
//
// Geometry is in book space: BookPanel's local space, x right, y up, z 0. The panel holds two
// facing pages of half its width; the spine is at its middle. ClippingPlane and NextPageClip
// must be RectMasks: the first holds the leaf on the spine side of the fold, the second shows
// the page beneath on the far side. The page objects are rects with fixed anchors, laid out
// as the panel's halves with their pivot at the bottom-left corner (again whenever the panel
// changes size between turns); Right and Left are RectMasks themselves, so the fold's shadow
// stays on the leaf's back. The two masks are shown only while a turn is laid out, so what
// they hold (a shadow cast on the page beneath, say) never draws while the book is idle.
#pragma once
#include <utility>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/reactive.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "platform/render_device.h"

namespace vindrel {

enum class FlipModeInfinity { RightToLeft = 0, LeftToRight = 1 };

struct BookPage {
    Ref<GameObject> Page;       // the page's rect; parent of the shadow during a turn
    Ref<vindrel::Image> Image;  // its picture
};

class BookInfinity : public Component {
  public:
    Ref<Canvas> canvas;  // its scale factor scales the page size; 1 when absent
    Ref<GameObject> BookPanel;
    bool interactable = true;  // the follow point chases the pointer while a page is dragged
    bool enableShadowEffect = true;
    Ref<Image> ClippingPlane;
    Ref<Image> NextPageClip;
    Ref<Image> Shadow;
    Ref<Image> ShadowLTR;
    // Optional: the shadow the leaf casts on the page beneath. It fades out over the last
    // stretch of the corner's way, so the leaf's landing does not end it at full strength.
    Ref<Image> CastShadow;
    BookPage Left, LeftNext, Right, RightNext;
    EventStream<Unit> OnFlip;  // a turn completed forward and was cleaned up

    float radius1 = 0, radius2 = 0;
    Vec3 sb, st, c, ebr, ebl, f;
    bool pageDragging = false;
    FlipModeInfinity mode = FlipModeInfinity::RightToLeft;

    Vec3 EndBottomLeft() const { return ebl; }
    Vec3 EndBottomRight() const { return ebr; }
    float Height() const;

    // Starts a right-to-left turn towards `point`: captures the frame at this frame's end and
    // shows the leaf at the next one. Await it to go on once the leaf is up.
    Routine DragRightPageToPoint(Vec3 point);
    void UpdateBookRTLToPoint(Vec3 followLocation);
    void UpdateBookLTRToPoint(Vec3 followLocation);
    // Ends the drag: the leaf falls to the nearer bottom corner (forward on a tie).
    void ReleasePage();
    void TweenForward();
    void TweenBack();
    // Moves the follow point towards `to` in steps of 0.025 s of scaled time, then `onFinish`.
    Routine TweenTo(Vec3 to, float duration, void (BookInfinity::*onFinish)());
    void UpdateBook();
    Vec3 transformPoint(Vec3 global) const;
    Vec3 Calc_C_Position(Vec3 followLocation);
    // The fold line for corner `c` lifted from `bookCorner`: its angle in degrees and t1,
    // where it meets the bottom edge (kept on the page's side of the spine).
    std::pair<float, Vec3> Calc_T0_T1_Angle(Vec3 corner, Vec3 bookCorner) const;

    // A leaf is on screen: from the drag's second end of frame to the turn's clean-up.
    bool turning() const;
    // The capture on the leaf's front (null before the first turn, or when nothing is drawn).
    TextureId capture() const { return capture_.id; }

  protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    void SetUp();
    void ShowMasks(bool shown);
    void FadeCastShadow(Vec3 landing);
    void CaptureScreen();
    void ReleaseCapture();
    Vec3 OutOfBook(Vec3 book) const;
    // Re-parents keeping the world placement; no-op for an absent page.
    void PutUnder(const Ref<GameObject>& child, const Ref<GameObject>& parent);
    void Flip();
    void CancelRTL();
    void CancelLTR();

    // The texture of the last capture; a copy of the book (Instantiate) owns none.
    struct OwnedCapture {
        TextureId id;
        OwnedCapture() = default;
        OwnedCapture(const OwnedCapture&) {}
        OwnedCapture& operator=(const OwnedCapture&) { return *this; }
    };
    OwnedCapture capture_;
    Vec2 measured_;  // the panel's size SetUp laid the pages out for
    bool warnedNoScreen_ = false;
};

}  // namespace vindrel
