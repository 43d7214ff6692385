// Graphic: the base of every visible UI element (Image, RawImage, Text). It has a tint
// colour, an optional effect material with float values ("_Flip"), and a raycast-target
// flag; the UI renderer asks it for its geometry in hierarchy order.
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
    void SetFloat(const std::string& key, float value);
    // The value set for `key`, or `fallback` when none was.
    float GetFloat(const std::string& key, float fallback = 0) const;
};

class Graphic : public Component {
  public:
    Color color() const { return color_; }
    void SetColor(Color c);
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }
    Material& material() { return material_; }
    const Material& material() const { return material_; }
    void SetMaterialFloat(const std::string& key, float value);

    // Appends this element's geometry; called only while it is live.
    virtual void Populate(UiPainter& painter) = 0;

  protected:
    void Touch();

  private:
    Color color_ = Color::White();
    bool raycastTarget_ = true;
    Material material_;
};

Rgba8 ToRgba8(Color c);

}  // namespace vindrel
