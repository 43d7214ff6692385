// The small scripted actors of the Showcase scene.
#pragma once
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/effects/animator.h"
#include "engine/effects/line_renderer.h"
#include "engine/effects/particle_system.h"
#include "engine/ref.h"

namespace vindrel {

class GameObject;

// Draws a stroke along a scripted path over `_area` (local units of the area), with dust and
// a pencil cursor at its tip; when the stroke is done it plays the crackers, holds the
// stroke a moment, wipes it and starts again.
class ShowcasePen : public Component {
  public:
    Ref<GameObject> _area;
    Ref<LineRenderer> _line;
    Ref<ParticleSystem> _dust;
    Ref<GameObject> _cursor;
    std::vector<Ref<ParticleSystem>> _crackers;
    float drawSeconds = 2.0f;
    float holdSeconds = 1.6f;

    // A point of the path at u in [0, 1], in the area's local units.
    static Vec2 PathAt(float u);

  protected:
    void Update() override;

  private:
    void Begin();
    void Extend(float u);
    void Finish();

    float elapsed_ = 0;
    bool drawing_ = false;
    bool finished_ = false;
};

// Switches an animator between two states on a fixed beat: `_on` from `onAt` seconds into
// each period, back to `_off` at `offAt` (the hint button's shake after missed strokes).
class ShowcaseBeat : public Component {
  public:
    Ref<Animator> _animator;
    std::string _on = "Shake", _off = "Normal";
    float period = 3, onAt = 0.5f, offAt = 1.7f;

  protected:
    void Update() override;

  private:
    float elapsed_ = 0;
    bool on_ = false;
};

// Restarts each child animator's current state at its own offset (step seconds apart), so
// identical animations run out of step.
class ShowcaseOffsets : public Component {
  public:
    float step = 0.35f;

  protected:
    void Start() override;
};

}  // namespace vindrel
