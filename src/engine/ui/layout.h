// Layout: sizes that elements ask for and the controllers that place children by them.
//
// An element's layout sizes per axis (0 = width, 1 = height) are its minimum, preferred and
// flexible sizes, gathered from the live ILayoutElement components on its object (layout
// groups from their children, an Image from its sprite, a LayoutElement from its fields): per
// size, the components of the highest layoutPriority that give a value (>= 0) win, and the
// largest of theirs counts; nobody giving one means 0. Preferred is never below minimum.
//
// When layout runs: every layout controller (layout groups, ContentSizeFitter) lays out its
// own object in LateUpdate, width first, then height; fitters before groups on one object.
// LateUpdate runs parents before children, so a frame's layout is settled top-down before the
// frame renders. Transforms are only written when a value changes, so a settled layout does
// not make the frame redraw. ForceRebuildLayoutImmediate lays out a subtree at once (a scroll
// view does so for its content before measuring it).
#pragma once
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace vindrel {

class GameObject;
class RectTransform;

struct LayoutSizes {
    float min = -1, preferred = -1, flexible = -1;  // -1: this component gives no value
};

class ILayoutElement {
  public:
    virtual ~ILayoutElement() = default;
    virtual LayoutSizes GetLayoutSizes(int axis) const = 0;
    virtual int layoutPriority() const { return 0; }
};

// Sets the minimum, preferred and flexible sizes of its object, overriding what other
// components say (priority 1); a negative value leaves that size to them. ignoreLayout
// takes the object out of its parent's layout group.
class LayoutElement : public Component, public ILayoutElement {
  public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
    int priority = 1;
    LayoutSizes GetLayoutSizes(int axis) const override;
    int layoutPriority() const override { return priority; }
};

class LayoutController : public Component {
  public:
    // Applies this controller's layout along one axis (0 = width, 1 = height).
    virtual void SetLayoutAxis(int axis) = 0;
    // Controls its own object's size (runs before the object's layout groups).
    virtual bool selfController() const { return false; }

  protected:
    void LateUpdate() override;
};

namespace LayoutUtility {
// Resolved sizes: min >= 0, preferred >= min, flexible >= 0.
LayoutSizes GetSizes(const GameObject& object, int axis);
inline float GetMinSize(const GameObject& o, int axis) {
    return GetSizes(o, axis).min;
}
inline float GetPreferredSize(const GameObject& o, int axis) {
    return GetSizes(o, axis).preferred;
}
inline float GetFlexibleSize(const GameObject& o, int axis) {
    return GetSizes(o, axis).flexible;
}
// Sets the object's size along one axis, keeping its anchors (only writes on change).
void SetSizeWithCurrentAnchors(RectTransform& t, int axis, float size);
}  // namespace LayoutUtility

namespace LayoutRebuilder {
// Lays out `root` and everything below it now: widths for the whole subtree, then heights.
void ForceRebuildLayoutImmediate(GameObject& root);
// Lays out one object's own controllers, both axes.
void LayoutObject(GameObject& object);
}  // namespace LayoutRebuilder

inline float& AxisOf(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
inline float AxisOf(const Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

}  // namespace vindrel
