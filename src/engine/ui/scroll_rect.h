// ScrollRect: a scroll view. The content object moves inside the viewport (the scroll view's
// own rect when no viewport is set) as the pointer drags it, on the enabled axes.
//
// Movement limits: Unrestricted lets the content go anywhere; Clamped keeps the viewport
// inside the content's bounds (content smaller than the viewport stays pinned by its pivot);
// Elastic lets a drag pull past the bounds with growing resistance and springs back over about
// `elasticity` seconds after release. With inertia, a released drag keeps its speed, slowing
// by decelerationRate per second. Movement runs on unscaled time, in LateUpdate, after the
// content's layout has been rebuilt for the frame; onValueChanged then reports the
// normalized position whenever the position or the bounds changed.
//
// The drag hooks are virtual: a subclass (a recycling list) overrides them and calls through
// to ScrollRect's, which re-anchor the drag at the pointer and the content's current position
// when called again mid-drag (OnEndDrag, then OnBeginDrag), so moved content does not jump;
// ShiftContent moves the content without it counting as a scroll.
#pragma once
#include "engine/reactive.h"
#include "engine/ui/event_system.h"

namespace vindrel {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
  public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<GameObject> content;
    Ref<GameObject> viewport;  // empty: this object's rect
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed left after one second
    EventStream<Vec2> onValueChanged;

    // 0 = left/bottom edges aligned, 1 = right/top; per axis. A content no larger than the
    // viewport reads 0 or 1 by which side it sticks out of.
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 value);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedAxis(0, value); }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedAxis(1, value); }
    Vec2 velocity() const { return velocity_; }  // content units per second
    void SetVelocity(Vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool isDragging() const { return dragging_; }

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // The viewport's transform (this object's when none is set).
    RectTransform& ViewRect() const;
    // Moves the content's anchored position on the enabled axes.
    void SetContentAnchoredPosition(Vec2 position);
    // Moves the content by `delta` because items came or went at its start, not because the
    // view scrolled: the velocity measured during a drag leaves the move out, so a fling
    // released afterwards keeps the finger's speed.
    void ShiftContent(Vec2 delta);
    // Recomputes the viewport and content bounds (viewport space) from the transforms.
    void UpdateBounds();
    Rect viewBounds() const { return viewBounds_; }
    Rect contentBounds() const { return contentBounds_; }
    // How far the content must move (from its position shifted by `delta`) to be in limits.
    Vec2 CalculateOffset(Vec2 delta) const;
    // Widens the content's bounds (viewport space, before a small content is counted as
    // viewport-sized) where more content will come than the content's rect holds now: a
    // recycling list reaches its limits only at the ends of its list.
    virtual void ExtendContentBounds(Vec2& /*min*/, Vec2& /*max*/) const {}

  private:
    struct Bounds {
        Rect view, content;
    };
    Bounds ComputeBounds() const;
    void SetNormalizedAxis(int axis, float value);

    Rect viewBounds_, contentBounds_;
    Rect prevViewBounds_, prevContentBounds_;
    Vec2 prevPosition_;
    Vec2 velocity_;
    Vec2 pointerStartLocal_;
    Vec2 contentStartPosition_;
    bool dragging_ = false;
    bool freshPress_ = false;  // pressed, and no drag begun yet
};

}  // namespace vindrel
