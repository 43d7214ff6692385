// The small scripted actors of the Showcase scene.
#pragma once
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/effects/animator.h"
#include "engine/effects/line_renderer.h"
#include "engine/effects/particle_system.h"
#include "engine/ref.h"
#include "engine/ui/event_system.h"

namespace vindrel {

class GameObject;
class Text;
class Painter;
class FlipTest;

// The drawing area's pen. On its own it draws a stroke along a scripted path (local units of
// its object), with dust and a pencil cursor at the tip; when the stroke is done it plays the
// crackers, holds the stroke a moment, wipes it and starts again. A finger or mouse on the
// area takes over: the stroke follows the pointer and the crackers fire on release.
class ShowcasePen : public Component,
                    public IPointerDownHandler,
                    public IDragHandler,
                    public IPointerUpHandler {
  public:
    Ref<LineRenderer> _line;
    Ref<ParticleSystem> _dust;
    Ref<GameObject> _cursor;
    std::vector<Ref<ParticleSystem>> _crackers;
    float drawSeconds = 2.0f;
    float holdSeconds = 1.6f;

    // A point of the path at u in [0, 1], in the area's local units.
    static Vec2 PathAt(float u);
    // Wipes the stroke and draws the scripted one from its start.
    void Restart();

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

  protected:
    void Update() override;

  private:
    void Begin(Vec3 world);
    void Extend(Vec3 world);
    void Finish();
    Vec3 ScriptPoint(float u) const;
    Vec3 PointerPoint(const PointerEventData& data) const;

    float elapsed_ = 0;
    bool drawing_ = false;
    bool finished_ = false;
    bool byHand_ = false;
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

// A row of progress parts: the current one animates (its "Speed" parameter 1), the others
// hold still (0), and the highlight moves on by one part every `stepSeconds`.
class ShowcaseProgress : public Component {
  public:
    std::vector<Ref<Animator>> _parts;
    float stepSeconds = 1.5f;

  protected:
    void Start() override;
    void Update() override;

  private:
    void Show(int current);
    float elapsed_ = 0;
    int current_ = 0;
};

// A counter label: "+ N" that a button adds to.
class ShowcaseCounter : public Component {
  public:
    Ref<Text> _label;
    int value = 10;
    void Add(int amount);
};

// Signs the free painting pad once: a scripted brush paints a looping line through the pad's
// Painter over `drawSeconds`, one segment per frame; a finger on the pad paints as well.
class ShowcaseScribble : public Component {
  public:
    Ref<Painter> _painter;
    float startAt = 0.2f, drawSeconds = 3.0f;

    // A point of the line at u in [0, 1], in pixels of a pad of `size`.
    static Vec2 PathAt(float u, Vec2 size);

  protected:
    void Update() override;

  private:
    float elapsed_ = 0;
    float drawn_ = 0;  // how far along the line has been painted
};

// Turns a page-flip card over now and then: its first Flip at `firstAt`, then every `period`
// seconds, and whenever Flip() is called (a tap on its slot).
class ShowcaseFlipper : public Component {
  public:
    Ref<FlipTest> _flip;
    float firstAt = 0.8f, period = 3.0f;
    void Flip();

  protected:
    void Update() override;

  private:
    float elapsed_ = 0;
    float next_ = -1;
};

}  // namespace vindrel
