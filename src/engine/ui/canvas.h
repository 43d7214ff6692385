// Canvas: marks the root object of a UI. Its rect is centred on the world origin: the design
// canvas, 1080x1920 world units, grown to the window's safe area on a taller or wider window
// (World::layoutSize), so what is anchored to its edges keeps to the screen's edges while
// what is anchored to its centre stays where the design has it. The window shows it scaled by
// scaleFactor() (viewport pixels per design pixel). A canvas below another object leaves its
// rect to its parent's layout. Also the screen-to-rectangle conversion widgets use.
#pragma once
#include "engine/component.h"
#include "engine/math.h"

namespace vindrel {

class Canvas : public Component {
  public:
    static constexpr Vec2 REFERENCE_RESOLUTION{1080, 1920};
    Vec2 referenceResolution() const { return REFERENCE_RESOLUTION; }
    // Viewport pixels per design pixel (= World::canvasScaleFactor()).
    float scaleFactor() const;

  protected:
    void Awake() override { KeepRect(); }
    void LateUpdate() override { KeepRect(); }

  private:
    void KeepRect();
};

// Converts a screen point (viewport pixels, origin bottom-left) into `rect`'s local space (the
// space of rect.rect()). False, with local = (0, 0), when the rect is scaled to nothing or
// there is no viewport.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen, Vec2& local);

}  // namespace vindrel
