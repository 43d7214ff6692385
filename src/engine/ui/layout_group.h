// Layout groups: place the children of their object (active ones, not ignoring layout, not
// waiting to be destroyed at the end of the frame) in a row, a column or a grid inside the
// object's rect less its padding. Placed children are anchored to the top-left corner of the
// rect; positions count from there, right and down.
//
// Horizontal/vertical groups: along the group's direction children follow one another with
// `spacing` between them, sized between their minimum and preferred sizes as room allows and
// sharing any room beyond the preferred sizes by their flexible sizes (childForceExpand counts
// every child as flexible 1); across it each child fills the inner size within its limits.
// With childControl off for an axis the child keeps its size there and is only positioned;
// childAlignment places the block of children when they do not fill the rect.
//
// Grid: children of cellSize with spacing, filled along startAxis from startCorner; the
// column (or row) count comes from the constraint or, when flexible, from how many cells fit.
// Only complete-row counts are reported as the grid's minimum/preferred size, so a content
// size fitter makes a scrolled grid exactly as tall as its rows.
#pragma once
#include <vector>

#include "engine/text/text_layout.h"
#include "engine/ui/layout.h"

namespace vindrel {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

class LayoutGroup : public LayoutController, public ILayoutElement {
  public:
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

  protected:
    // The children this group places, in child order.
    std::vector<GameObject*> RectChildren() const;
    // Where a block of `required` (padding excluded) starts along the axis, by alignment.
    float GetStartOffset(int axis, float required) const;
    float AlignmentOnAxis(int axis) const;
    // Places a child along one axis at `pos` from the top-left corner; size < 0 keeps its size.
    static void SetChildAlongAxis(GameObject& child, int axis, float pos, float size = -1);
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  public:
    float spacing = 0;
    bool childControlWidth = true, childControlHeight = true;
    bool childForceExpandWidth = true, childForceExpandHeight = true;
    bool reverseArrangement = false;

    LayoutSizes GetLayoutSizes(int axis) const override;
    void SetLayoutAxis(int axis) override;

  protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

  private:
    struct Totals {
        float min, preferred, flexible;
    };
    LayoutSizes ChildSizes(const GameObject& child, int axis) const;
    Totals Calc(int axis) const;
    bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class GridLayoutGroup : public LayoutGroup {
  public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;  // columns or rows for the fixed constraints; below 1 counts as 1

    LayoutSizes GetLayoutSizes(int axis) const override;
    // Widths pass: sizes every child to the cell; heights pass: places them.
    void SetLayoutAxis(int axis) override;

  private:
    int Count() const { return constraintCount < 1 ? 1 : constraintCount; }
};

}  // namespace vindrel
