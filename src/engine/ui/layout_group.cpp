/*
 * Arranges a group's children and reports the sizes the group itself asks for. Measuring and
 * placing both start from RectChildren, so they agree on which children count. Rows and columns
 * total their children's sizes and then share out the room; grids use one fixed cell size.
 * Placement ends in SetChildAlongAxis, which writes only values that differ. The width pass must
 * come before the height pass, where the grid reads its settled size and places its cells on both
 * axes.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/game_object.h"

namespace vindrel {

namespace {

// Unlike std::clamp, this allows lo above hi, which happens when a child's minimum exceeds the
// group's size. The lower bound is tested first, so 50 with bounds 100 and 80 gives 100.
float ClampTo(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

}  // namespace

// ---------------------------------------------------------------- LayoutGroup

std::vector<GameObject*> LayoutGroup::RectChildren() const {
    std::vector<GameObject*> out;
    const GameObject& self = gameObject();
    for (size_t i = 0; i < self.childCount(); ++i) {
        GameObject* child = self.GetChild(i);
        if (!child->activeInHierarchy() || child->destroyPending()) continue;
        bool ignored = false;
        // One live LayoutElement with the flag is enough to leave the child out; a disabled one
        // has no say.
        for (LayoutElement* e : child->GetComponents<LayoutElement>())
            ignored |= e->isActiveAndEnabled() && e->ignoreLayout;
        if (!ignored) out.push_back(child);
    }
    return out;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    // The alignment value counts row by row, three to a row: 5 gives 1 across the width (5 % 3 =
    // 2) and 0.5 down the height (5 / 3 = 1).
    const int a = int(childAlignment);
    return axis == 0 ? float(a % 3) * 0.5f : float(a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float required) const {
    // `required` comes without padding. In a width of 200 with 10 on each side, content of 100
    // leaves 80 spare, and an alignment of 0.5 starts it at 10 + 40 = 50. When the content is too
    // large the spare room is negative, and alignments above 0 move the start back.
    const float withPadding = required + (axis == 0 ? padding.horizontal() : padding.vertical());
    const float available = AxisOf(transform().size(), axis);
    return (axis == 0 ? padding.left : padding.top) + (available - withPadding) * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(GameObject& child, int axis, float pos, float size) {
    RectTransform& t = child.transform();
    // Both anchors go to one edge so that sizeDelta is the child's size itself; the steps below
    // rely on that.
    const float edge = axis == 0 ? 0.f : 1.f;  // left edge for x, top edge for y
    Vec2 amin = t.anchorMin(), amax = t.anchorMax();
    if (AxisOf(amin, axis) != edge || AxisOf(amax, axis) != edge) {
        AxisOf(amin, axis) = AxisOf(amax, axis) = edge;
        t.SetAnchors(amin, amax);
    }
    Vec2 delta = t.sizeDelta();
    // A negative size means the child keeps the one it has.
    if (size < 0) size = AxisOf(delta, axis);
    if (AxisOf(delta, axis) != size) {
        AxisOf(delta, axis) = size;
        t.SetSizeDelta(delta);
    }
    Vec2 p = t.anchoredPosition();
    // `pos` runs right from the left edge or down from the top edge, while y points up. With pos
    // 10, height 40 and pivot 0.5, y becomes -10 - 20 = -30.
    const float want = axis == 0 ? pos + size * t.pivot().x : -pos - size * (1 - t.pivot().y);
    if (AxisOf(p, axis) != want) {
        AxisOf(p, axis) = want;
        t.SetAnchoredPosition(p);
    }
}

// ---------------------------------------------------------------- horizontal / vertical

LayoutSizes HorizontalOrVerticalLayoutGroup::ChildSizes(const GameObject& child, int axis) const {
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    LayoutSizes s;
    // A child whose size is not controlled reports its present size as both minimum and preferred,
    // so its cell never shrinks below it. Forced expansion gives it a flexible share of at least
    // 1, which enlarges the cell but not the child.
    if (control) {
        s = LayoutUtility::GetSizes(child, axis);
    } else {
        s.min = s.preferred = AxisOf(child.transform().sizeDelta(), axis);
        s.flexible = 0;
    }
    if (expand) s.flexible = std::max(s.flexible, 1.f);
    return s;
}

HorizontalOrVerticalLayoutGroup::Totals HorizontalOrVerticalLayoutGroup::Calc(int axis) const {
    const float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    // True for the axis the children do not follow: width in a vertical group, height in a
    // horizontal one. There the largest child counts; along the other axis they add up. Minimums
    // 30 and 50 with padding 10 and spacing 5 give 60 across and 95 along.
    const bool across = vertical_ != (axis == 1);
    Totals t{pad, pad, 0};
    const std::vector<GameObject*> children = RectChildren();
    for (GameObject* child : children) {
        const LayoutSizes s = ChildSizes(*child, axis);
        if (across) {
            t.min = std::max(s.min + pad, t.min);
            t.preferred = std::max(s.preferred + pad, t.preferred);
            t.flexible = std::max(s.flexible, t.flexible);
        } else {
            t.min += s.min + spacing;
            t.preferred += s.preferred + spacing;
            t.flexible += s.flexible;
        }
    }
    // The loop adds a gap after each child, so the last one is taken off. With no children there
    // is none to remove.
    if (!across && !children.empty()) {
        t.min -= spacing;
        t.preferred -= spacing;
    }
    t.preferred = std::max(t.min, t.preferred);
    return t;
}

LayoutSizes HorizontalOrVerticalLayoutGroup::GetLayoutSizes(int axis) const {
    const Totals t = Calc(axis);
    return {t.min, t.preferred, t.flexible};
}

void HorizontalOrVerticalLayoutGroup::SetLayoutAxis(int axis) {
    const float size = AxisOf(transform().size(), axis);
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const float alignment = AlignmentOnAxis(axis);
    const bool across = vertical_ != (axis == 1);
    const float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    std::vector<GameObject*> children = RectChildren();
    if (reverseArrangement) std::reverse(children.begin(), children.end());

    if (across) {
        const float inner = size - pad;
        for (GameObject* child : children) {
            const LayoutSizes s = ChildSizes(*child, axis);
            // A child with a flexible share fills the inner size, others stop at their preferred
            // size. In a group of 300 with padding 20, a child of minimum 50 and preferred 100
            // gets 280 or 100. A minimum above the inner size wins and overflows.
            const float required = ClampTo(inner, s.min, s.flexible > 0 ? size : s.preferred);
            const float start = GetStartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                // The child keeps its size and is aligned within the cell it would otherwise have
                // filled.
                const float inCell = (required - AxisOf(child->transform().sizeDelta(), axis)) * alignment;
                SetChildAlongAxis(*child, axis, start + inCell);
            }
        }
        return;
    }

    const Totals t = Calc(axis);
    float pos = axis == 0 ? padding.left : padding.top;
    float perFlexible = 0;
    const float surplus = size - t.preferred;
    if (surplus > 0) {
        // With nobody to take the surplus, the whole run moves by the alignment. The padding is
        // subtracted because GetStartOffset adds it again.
        if (t.flexible == 0)
            pos = GetStartOffset(axis, t.preferred - pad);
        else
            perFlexible = surplus / t.flexible;
    }
    float minToPreferred = 0;
    // Between the totals, children grow from minimum to preferred in step: two children of minimum
    // 50 and preferred 100 in 150 get a factor of 0.5, so 75 each. Below the total minimum the
    // factor stays 0 and the children overflow. The test avoids a division by zero.
    if (t.min != t.preferred) minToPreferred = std::clamp((size - t.min) / (t.preferred - t.min), 0.f, 1.f);
    for (GameObject* child : children) {
        const LayoutSizes s = ChildSizes(*child, axis);
        // Surplus is shared by flexible size: children preferring 100 each, with shares 1 and 3 in
        // a group of 400, get 150 and 250.
        const float childSize = Lerp(s.min, s.preferred, minToPreferred) + s.flexible * perFlexible;
        if (control) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            const float inCell = (childSize - AxisOf(child->transform().sizeDelta(), axis)) * alignment;
            SetChildAlongAxis(*child, axis, pos + inCell);
        }
        pos += childSize + spacing;
    }
}

// ---------------------------------------------------------------- grid

LayoutSizes GridLayoutGroup::GetLayoutSizes(int axis) const {
    const int n = int(RectChildren().size());
    if (axis == 0) {
        int minColumns = 0, preferredColumns = 0;
        if (constraint == Constraint::FixedColumnCount) {
            minColumns = preferredColumns = Count();
        } else if (constraint == Constraint::FixedRowCount) {
            // The small subtraction keeps a rounding error from adding a column: 6 children in 3
            // rows need 2, while 7 need 3.
            minColumns = preferredColumns = int(std::ceil(float(n) / float(Count()) - 0.001f));
        } else {
            minColumns = 1;
            preferredColumns = int(std::ceil(std::sqrt(float(n))));
        }
        const float w = cellSize.x + spacing.x, pad = padding.horizontal();
        // One gap fewer than columns. With no columns that would fall below the padding, hence the
        // max.
        return {std::max(pad, pad + w * float(minColumns) - spacing.x),
                std::max(pad, pad + w * float(preferredColumns) - spacing.x), -1};
    }
    int rows = 0;
    if (constraint == Constraint::FixedColumnCount) {
        rows = int(std::ceil(float(n) / float(Count()) - 0.001f));
    } else if (constraint == Constraint::FixedRowCount) {
        rows = Count();
    } else {
        // Reads the current width, so the width pass must have run. Room for 320 with cells of 100
        // and gaps of 10 fits (320 + 10) / 110 = 3 columns, so 7 children need 3 rows. The cap
        // keeps a tiny cell from overflowing the int.
        const float room = transform().size().x - padding.horizontal();
        const int columns =
            cellSize.x + spacing.x <= 0
                ? std::max(n, 1)
                : std::max(1, int(std::floor(
                                  std::min((room + spacing.x + 0.001f) / (cellSize.x + spacing.x), 1e6f))));
        rows = (n + columns - 1) / columns;
    }
    const float pad = padding.vertical();
    const float h = std::max(pad, pad + (cellSize.y + spacing.y) * float(rows) - spacing.y);
    return {h, h, -1};
}

void GridLayoutGroup::SetLayoutAxis(int axis) {
    const std::vector<GameObject*> children = RectChildren();
    if (axis == 0) {
        // Only the cell size and the corner anchoring here; the heights pass places the cells.
        for (GameObject* child : children) {
            RectTransform& t = child->transform();
            if (!(t.anchorMin() == Vec2{0, 1}) || !(t.anchorMax() == Vec2{0, 1}))
                t.SetAnchors({0, 1}, {0, 1});
            if (!(t.sizeDelta() == cellSize)) t.SetSizeDelta(cellSize);
        }
        return;
    }
    const int n = int(children.size());
    // The clamps below need an upper bound of at least 1.
    if (n == 0) return;
    const Vec2 size = transform().size();
    int columns = 1, rows = 1;
    if (constraint == Constraint::FixedColumnCount) {
        columns = Count();
        if (n > columns) rows = (n + columns - 1) / columns;
    } else if (constraint == Constraint::FixedRowCount) {
        rows = Count();
        if (n > rows) columns = (n + rows - 1) / rows;
    } else {
        auto fit = [](float room, float cell, float gap) {
            // Cells that take no room fit without limit; the clamps to n or the line count bring
            // this back to a usable number.
            if (cell + gap <= 0) return INT_MAX;
            return std::max(1, int(std::floor(std::min((room + gap + 0.001f) / (cell + gap), 1e6f))));
        };
        columns = fit(size.x - padding.horizontal(), cellSize.x, spacing.x);
        rows = fit(size.y - padding.vertical(), cellSize.y, spacing.y);
    }
    const bool horizontalFirst = startAxis == Axis::Horizontal;
    const int perLine = horizontalFirst ? columns : rows;
    // Rounds up without adding perLine to n, which would overflow when perLine is INT_MAX; 7
    // children at 3 per line give 6 / 3 + 1 = 3.
    const int lines = (n - 1) / perLine + 1;
    // Only occupied columns count, so the alignment acts on the real block: 2 children in a grid
    // of 5 columns are centred as 2.
    const int usedColumns = horizontalFirst ? std::clamp(columns, 1, n) : std::clamp(columns, 1, lines);
    const int usedRows = horizontalFirst ? std::clamp(rows, 1, lines) : std::clamp(rows, 1, n);
    const Vec2 required{float(usedColumns) * cellSize.x + float(usedColumns - 1) * spacing.x,
                        float(usedRows) * cellSize.y + float(usedRows - 1) * spacing.y};
    const Vec2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    const bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    const bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < n; ++i) {
        // With 3 per line, child 5 lands at column 2, row 1 when rows fill first, and at column 1,
        // row 2 when columns do. The corner then mirrors the index within the used block: column 2
        // of 3 becomes 0.
        int x = horizontalFirst ? i % perLine : i / perLine;
        int y = horizontalFirst ? i / perLine : i % perLine;
        if (fromRight) x = usedColumns - 1 - x;
        if (fromBottom) y = usedRows - 1 - y;
        SetChildAlongAxis(*children[size_t(i)], 0, start.x + (cellSize.x + spacing.x) * float(x), cellSize.x);
        SetChildAlongAxis(*children[size_t(i)], 1, start.y + (cellSize.y + spacing.y) * float(y), cellSize.y);
    }
}

}  // namespace vindrel
