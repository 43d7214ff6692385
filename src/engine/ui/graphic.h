// Graphic: the base of every visible UI element (Image, RawImage, Text). It has a colour, a
// tint that widgets multiply into it (a button's pressed or disabled look), an optional effect
// material with float values ("_Flip"), a raycast-target flag and an optional hit shape; the
// UI renderer asks it for its geometry in hierarchy order, the event system for hits.
#pragma once
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "platform/render_device.h"

namespace vindrel {

class UiPainter;

// An effect material by name with its float values; empty name = the plain textured material.
struct Material {
    std::string name;
    std::vector<MaterialParam> values;
    // False when `key` already had `value`.
    bool SetFloat(const std::string& key, float value);
    // The value set for `key`, or `fallback` when none was.
    float GetFloat(const std::string& key, float fallback = 0) const;
};

class Graphic : public Component {
  public:
    Color color() const { return color_; }
    void SetColor(Color c);
    // Multiplied into color() when drawn; white unless a widget tints the element.
    Color tint() const { return tint_; }
    void SetTint(Color c);
    Color drawColor() const { return color_ * tint_; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }
    Material& material() { return material_; }
    const Material& material() const { return material_; }
    void SetMaterialFloat(const std::string& key, float value);

    // Hit shape in local coordinates (the space of RectTransform::rect()). When set, the
    // polygons replace the rectangle: a point hits when it lies inside any one of them, each
    // polygon tested by the even-odd rule (so a self-overlapping outline has holes). Polygons
    // of fewer than three points are dropped with a warning. An empty list restores the rect.
    void SetHitPolygons(std::vector<std::vector<Vec2>> polygons);
    const std::vector<std::vector<Vec2>>& hitPolygons() const { return hitPolygons_; }
    // True when the world point is on this element (rect or hit shape; masks not included).
    bool HitsWorldPoint(Vec2 world) const;

    // Appends this element's geometry; called only while it is live.
    virtual void Populate(UiPainter& painter) = 0;

  protected:
    // Asks for a redraw (only while the element is drawn). Setters call it only for a change.
    void Touch();

  private:
    Color color_ = Color::White();
    Color tint_ = Color::White();
    bool raycastTarget_ = true;
    Material material_;
    std::vector<std::vector<Vec2>> hitPolygons_;
};

Rgba8 ToRgba8(Color c);
// Even-odd point-in-polygon test; false for fewer than three points.
bool PolygonContains(const std::vector<Vec2>& polygon, Vec2 p);

}  // namespace vindrel
