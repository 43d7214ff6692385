// RectTransform: where a scene object sits, in the vocabulary of UI layout.
//
// The pivot of an object sits at its anchor reference point plus anchoredPosition. The anchor
// reference point is the point of the parent's rectangle at lerp(anchorMin, anchorMax, pivot);
// the object's size is the parent's size times (anchorMax - anchorMin) plus sizeDelta. A root
// object has a parent rectangle of size zero at the world origin. Rotation is about z in
// degrees; scale is per axis (z is kept but does not affect 2D placement).
#pragma once
#include <array>

#include "engine/math.h"

namespace vindrel {

class GameObject;

class RectTransform {
  public:
    explicit RectTransform(GameObject& owner) : owner_(&owner) {}

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 anchoredPosition() const { return anchoredPosition_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    float localRotation() const { return localRotation_; }  // degrees about z
    Vec3 localScale() const { return localScale_; }
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetSizeDelta(Vec2 v);
    void SetLocalRotation(float degrees);
    void SetLocalScale(Vec3 s);
    // Stretches to fill the parent (anchors 0..1, no size delta, centred).
    void StretchToParent();
    // Sets the size for fixed (non-stretched) anchors: sizeDelta = size.
    void SetSize(Vec2 size);

    // The rectangle in local space (relative to the pivot) and its size.
    Rect rect() const;
    Vec2 size() const;

    // Position of the pivot in the parent's space (z = local z).
    Vec3 localPosition() const;
    void SetLocalPosition(Vec3 p);
    // World placement.
    Vec3 position() const;
    void SetPosition(Vec3 p);
    float rotation() const;  // world z rotation in degrees
    void SetRotation(float degrees);
    Vec3 lossyScale() const;
    void Rotate(float degrees) { SetLocalRotation(localRotation_ + degrees); }

    Affine2D localToWorldMatrix() const;
    Affine2D worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    // Corners of rect() in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vec3, 4> GetWorldCorners() const;
    // True when the world point lies inside rect() (rotation and scale included).
    bool ContainsWorldPoint(Vec2 world) const;

    GameObject& gameObject() const { return *owner_; }

  private:
    friend class GameObject;
    friend class World;
    Vec2 AnchorReference() const;
    Rect ParentRect() const;
    Affine2D LocalMatrix() const;
    void Changed();

    GameObject* owner_;
    Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{}, sizeDelta_{100, 100};
    float localZ_ = 0, localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
};

}  // namespace vindrel
