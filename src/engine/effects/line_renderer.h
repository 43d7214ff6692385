// LineRenderer: a stroke through a list of points, drawn with the UI in hierarchy order.
//
// Points are world units (design pixels) when useWorldSpace is on (the default), else local
// to the object's transform. Widths are world units either way, running from startWidth to
// endWidth along the path length, as the colour runs from startColor to endColor (times the
// Graphic tint). Joins and ends are round. With `curve` on it draws a smooth curve through
// the points instead of straight segments (CurveThrough), as a hand would draw the line; the
// points stay as given. It is never a raycast target.
//
// The public fields may be written directly; a change is noticed at the next LateUpdate.
// The setters redraw at once.
#pragma once
#include <vector>

#include "engine/math.h"
#include "engine/ui/graphic.h"

namespace vindrel {

class LineRenderer : public Graphic {
  public:
    LineRenderer();

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // New points start at the origin; negative counts read as 0.
    void SetPositionCount(int count);
    // Out-of-range indices are logged and ignored (GetPosition then returns the origin).
    void SetPosition(int index, Vec3 worldOrLocal);
    Vec3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vec3>& positions);
    const std::vector<Vec3>& positions() const { return positions_; }

    void SetStartColor(Color c);
    void SetEndColor(Color c);
    void SetWidth(float start, float end);
    void SetUseWorldSpace(bool on);

    Color startColor = Color::White();
    Color endColor = Color::White();
    float startWidth = 10;
    float endWidth = 10;
    bool useWorldSpace = true;
    bool loop = false;          // joins the last point back to the first
    bool curve = false;         // a smooth curve through the points, corners kept
    int numCornerVertices = 6;  // slices of each round join
    int numCapVertices = 6;     // slices of each round end

    void Populate(UiPainter& painter) override;

  protected:
    void LateUpdate() override;

  private:
    struct Look {
        Color startColor, endColor;
        float startWidth, endWidth;
        bool useWorldSpace, loop, curve;
        int corners, caps;
        friend bool operator==(const Look&, const Look&) = default;
    };
    Look CurrentLook() const;

    std::vector<Vec3> positions_;
    Look drawn_;
};

}  // namespace vindrel
